/*
 * Turns a fixed table of instance and class names into the ordered list of start-up creations.
 * Each row's position, counted from 1, decides through the rules below whether it has a timing
 * line, which label that line carries and whether a progress step follows. The list is built on
 * the first call of startupCreations and shared by later callers.
 */
#include "shell/core/startupPlan.h"

namespace {

// Inserting, removing or moving a row shifts the numbers of those after it. The number ranges in
// hasTimingLine and hasProgressStep, the cases in timingLabel, the test for row 2 in buildPlan and
// lastCreationWithSplash must then be adjusted too.
const char *const objects[][2] = {
    {"DataModule1", "TDataModule1"},
    {"Form1", "TForm1"},
    {"FindForm", "TFindForm"},
    {"FindRezForma", "TFindRezForma"},
    {"frmExport", "TfrmExport"},
    {"opcijeForm", "TopcijeForm"},
    {"frmRucniUnos", "TfrmRucniUnos"},
    {"frmSingleUnos", "TfrmSingleUnos"},
    {"frmDDDOpen", "TfrmDDDOpen"},
    {"DjelatniciForm", "TDjelatniciForm"},
    {"DjelatnikForm", "TDjelatnikForm"},
    {"VoziloForm", "TVoziloForm"},
    {"VozilaForm", "TVozilaForm"},
    {"frmOverview", "TfrmOverview"},
    {"SelectorForm", "TSelectorForm"},
    {"checkerForma", "TcheckerForma"},
    {"frmARucniUnos", "TfrmARucniUnos"},
    {"ERSatiForma2", "TERSatiForma2"},
    {"rptRS", "TrptRS"},
    {"GrupaForm", "TgrupaForm"},
    {"TvrtkeVozaci", "TTvrtkeVozaci"},
    {"VozacEvidencija", "TVozacEvidencija"},
    {"DayForm", "TDayForm"},
    {"RazdobljeForm", "TRazdobljeForm"},
    {"uplatnicePrintPreview", "TuplatnicePrintPreview"},
    {"rptOV", "TrptOV"},
    {"AnalizaForm", "TAnalizaForm"},
    {"rptAnaliza", "TrptAnaliza"},
    {"izborDatum", "TizborDatum"},
    {"izborSken", "TizborSken"},
    {"LSelect", "TLSelect"},
    {"ATRUnos", "TATRUnos"},
    {"InfoForm", "TInfoForm"},
    {"progress", "Tprogress"},
    {"CalendarForm", "TCalendarForm"},
    {"picPreview", "TpicPreview"},
    {"PAktivnostiForm", "TPAktivnostiForm"},
    {"rptPotvrde", "TrptPotvrde"},
    {"rptAETR", "TrptAETR"},
    {"rptAETR2013", "TrptAETR2013"},
    {"frmAETROverview", "TfrmAETROverview"},
    {"FixWin", "TFixWin"},
    {"AboutForm", "TAboutForm"},
    {"DiagramForm", "TDiagramForm"},
    {"StatistikaForm", "TStatistikaForm"},
    {"multiIzborSken", "TmultiIzborSken"},
    {"multiPopis", "TmultiPopis"},
    {"grupniIzvjestaji", "TgrupniIzvjestaji"},
    {"frmVURead", "TfrmVURead"},
    {"vStatistikaForm", "TVStatistikaForm"},
    {"rptV", "TrptV"},
    {"ReportAktivniDjelatnici", "TReportAktivniDjelatnici"},
    {"rptBH_AETR", "TrptBH_AETR"},
    {"rtpSI_AETR", "TrtpSI_AETR"},
    {"rptSR_AETR", "TrptSR_AETR"},
    {"rptMN_AETR", "TrptMN_AETR"},
    {"UnosControlForm", "TUnosControlForm"},
    {"Analiza2015Form", "TAnaliza2015Form"},
    {"TvrtkeVozila", "TTvrtkeVozila"},
    {"frmCCRead", "TfrmCCRead"},
    {"drzaveForm", "TdrzaveForm"},
    {"StanicaForm", "TStanicaForm"},
    {"gradoviForm", "TgradoviForm"},
    {"ServisForm", "TServisForm"},
    {"ServisiForm", "TServisiForm"},
    {"OsiguranjeForm", "TOsiguranjeForm"},
    {"OsiguranjaForm", "TOsiguranjaForm"},
    {"RegistracijaForm", "TRegistracijaForm"},
    {"RegistracijeForm", "TRegistracijeForm"},
    {"PeriodickiForm", "TPeriodickiForm"},
    {"PeriodicneForm", "TPeriodicneForm"},
    {"StatusProvjeraForm", "TStatusProvjeraForm"},
    {"StatusiReport2017", "TStatusiReport2017"},
    {"OsiguranjaReport", "TOsiguranjaReport"},
    {"ServRekapitReport", "TServRekapitReport"},
};

// Rows 3 to 5, row 40 and everything from 53 on have no timing line, and their label stays empty.
bool hasTimingLine(int n) { return n == 1 || n == 2 || (n >= 6 && n <= 39) || (n >= 41 && n <= 52); }

// After row 57 only four rows advance the bar, so 63 has no step while 64 has one.
bool hasProgressStep(int n) { return n <= 57 || n == 64 || n == 66 || n == 68 || n == 70; }

// A few timing lines carry another class's spelling.
QString timingLabel(int n, const QString &className)
{
    // Numbers are rows of the table: row 20 has class TgrupaForm but is logged as TGrupaForm, and
    // row 36, TpicPreview, carries the same label as row 6.
    switch (n) {
    case 6:
    case 36:
        return QStringLiteral("TOpcijeForm Create ");
    case 20:
        return QStringLiteral("TGrupaForm Create ");
    case 50:
        return QStringLiteral("TvStatistikaForm Create ");
    case 2:
        return QStringLiteral("TForm1 Create 0");
    default:
        return className + QStringLiteral(" Create ");
    }
}

std::vector<CreationStep> buildPlan()
{
    std::vector<CreationStep> plan;
    int n = 0;
    for (const auto &o : objects) {
        ++n;
        CreationStep s;
        s.number = n;
        s.instanceName = QString::fromLatin1(o[0]);
        s.className = QString::fromLatin1(o[1]);
        if (hasTimingLine(n))
            s.timingLabel = timingLabel(n, s.className);
        // Row 2's label already ends in a fixed 0, so no time follows it. Rows without a label are
        // true here as well, so timingLabel has to be checked first.
        s.timingWithTime = n != 2;
        s.progressStep = hasProgressStep(n);
        plan.push_back(s);
    }
    return plan;
}

} // namespace

const std::vector<CreationStep> &startupCreations()
{
    // Lives until exit, so callers may keep the reference.
    static const std::vector<CreationStep> plan = buildPlan();
    return plan;
}
