/*
 * Turns a class name into a window, for the start-up and for later requests alike. Both entry
 * points look the name up in one table of makers and fall back to a placeholder when it is absent,
 * so an unknown name shows up as a placeholder and not as an error. Most makers also point the
 * class's global at the new window through keep, which clears that global when the window is
 * destroyed. CreateLongLived passes no owner and enters the result in the registry; CreateOnDemand
 * passes the caller's owner and leaves the registry alone.
 */
#include "app/windowFactory.h"

#include "analysis/ui/analiza2015Form.h"
#include "analysis/ui/analizaForm.h"
#include "analysis/ui/izborDatum.h"
#include "app/mainWindow.h"
#include "dayrecords/ui/aetrOverview.h"
#include "dayrecords/ui/aRucniUnos.h"
#include "dayrecords/ui/atrUnos.h"
#include "dayrecords/ui/dayView.h"
#include "dayrecords/ui/pAktivnosti.h"
#include "dayrecords/ui/previewListic.h"
#include "dayrecords/ui/rucniUnos.h"
#include "dayrecords/ui/scanChoice.h"
#include "ddd/ui/ccRead.h"
#include "ddd/ui/dayChecker.h"
#include "ddd/ui/dddOpen.h"
#include "ddd/ui/vuRead.h"
#include "inspections/ui/inspekcija.h"
#include "registers/ui/companyLinksWindow.h"
#include "registers/ui/djelatnici.h"
#include "registers/ui/djelatnik.h"
#include "registers/ui/evidencijaVozac.h"
#include "registers/ui/fleetListForm.h"
#include "registers/ui/fleetRecordForm.h"
#include "registers/ui/grupa.h"
#include "registers/ui/statusProvjera.h"
#include "registers/ui/vozila.h"
#include "registers/ui/vozilo.h"
#include "reports/ui/djelatnikRazdobljeForma.h"
#include "reports/ui/evradnihsati2.h"
#include "reports/ui/formaDijagram.h"
#include "reports/ui/formaKalendar.h"
#include "reports/ui/formaStatistika.h"
#include "reports/ui/formaVStatistika.h"
#include "reports/ui/frmOverview.h"
#include "reports/ui/frmPrintPreview.h"
#include "reports/ui/grupniIzvjestaji.h"
#include "shell/core/DBModule.h"
#include "shell/ui/about.h"
#include "shell/ui/drzave.h"
#include "shell/ui/export.h"
#include "shell/ui/findForm.h"
#include "shell/ui/fixWin.h"
#include "shell/ui/formPosition.h"
#include "shell/ui/gradovi.h"
#include "shell/ui/napredak.h"
#include "shell/ui/opcije.h"
#include "shell/ui/placeholderWindow.h"
#include "shell/ui/selector.h"
#include "shell/ui/stanica.h"
#include "shell/ui/unosControl.h"
#include "shell/ui/windowRegistry.h"

#include <functional>
#include <QHash>

namespace {

using WindowMaker = std::function<QWidget *(QWidget *owner)>;

// Points a global at a long-lived window and clears it when the window goes.
template <class T>
QWidget *keep(T *&global, T *window)
{
    // A second window of the same class takes the global over; the earlier one is not deleted
    // here.
    global = window;
    // The comparison protects a newer window: if A was kept, then B, destroying A leaves the
    // global at B, and only B's end clears it. The signal comes from the QObject destructor, when
    // the window's own part is already gone, so the handler may compare the pointer but must not
    // use it. The global is captured by reference, so it has to be a variable that outlives the
    // window.
    QObject::connect(window, &QObject::destroyed, [&global, window] {
        if (global == window)
            global = nullptr;
    });
    return window;
}

// The windows that exist; every other class is a placeholder until it is built.
const QHash<QString, WindowMaker> &makers()
{
    // Built on the first call, and no window is created until a maker is called. The keys must
    // match the plan's class names exactly, case included: "TgrupaForm" is found, "TGrupaForm"
    // would become a placeholder. A maker with an unnamed parameter drops the owner, so its window
    // is created without one.
    static const QHash<QString, WindowMaker> table = {
        {QStringLiteral("TForm1"), [](QWidget *) { return keep(Form1, new TForm1); }},
        {QStringLiteral("TAboutForm"), [](QWidget *) { return keep(AboutForm, new TAboutForm); }},
        {QStringLiteral("Tprogress"),
         [](QWidget *owner) -> QWidget * {
             // The start-up's global instance has no owner; callers' own instances are not global.
             return owner ? new Tprogress(owner) : keep(progress, new Tprogress);
         }},
        {QStringLiteral("TopcijeForm"), [](QWidget *) { return keep(opcijeForm, new TopcijeForm); }},
        {QStringLiteral("TSelectorForm"), [](QWidget *) { return keep(SelectorForm, new TSelectorForm); }},
        {QStringLiteral("TfrmExport"), [](QWidget *) { return keep(frmExport, new TfrmExport); }},
        {QStringLiteral("TdrzaveForm"), [](QWidget *) { return keep(drzaveForm, new TdrzaveForm); }},
        {QStringLiteral("TStanicaForm"), [](QWidget *) { return keep(StanicaForm, new TStanicaForm); }},
        {QStringLiteral("TgradoviForm"), [](QWidget *) { return keep(gradoviForm, new TgradoviForm); }},
        {QStringLiteral("TfrmDDDOpen"), [](QWidget *) { return keep(frmDDDOpen, new TfrmDDDOpen); }},
        {QStringLiteral("TfrmVURead"), [](QWidget *) { return keep(frmVURead, new TfrmVURead); }},
        {QStringLiteral("TfrmCCRead"), [](QWidget *) { return keep(frmCCRead, new TfrmCCRead); }},
        {QStringLiteral("TFixWin"), [](QWidget *) { return keep(FixWin, new TFixWin); }},
        {QStringLiteral("TcheckerForma"), [](QWidget *) { return keep(checkerForma, new TcheckerForma); }},
        {QStringLiteral("TDayForm"),
         [](QWidget *owner) -> QWidget * { return owner ? new TDayForm(owner) : keep(DayForm, new TDayForm); }},
        {QStringLiteral("TDjelatniciForm"), [](QWidget *) { return keep(DjelatniciForm, new TDjelatniciForm); }},
        {QStringLiteral("TDjelatnikForm"), [](QWidget *) { return keep(DjelatnikForm, new TDjelatnikForm); }},
        {QStringLiteral("TVozilaForm"), [](QWidget *) { return keep(VozilaForm, new TVozilaForm); }},
        {QStringLiteral("TVoziloForm"), [](QWidget *) { return keep(VoziloForm, new TVoziloForm); }},
        {QStringLiteral("TgrupaForm"), [](QWidget *) { return keep(GrupaForm, new TgrupaForm); }},
        {QStringLiteral("TTvrtkeVozaci"), [](QWidget *) { return keep(TvrtkeVozaci, new TTvrtkeVozaci); }},
        {QStringLiteral("TTvrtkeVozila"), [](QWidget *) { return keep(TvrtkeVozila, new TTvrtkeVozila); }},
        {QStringLiteral("TAnalizaForm"), [](QWidget *) { return keep(AnalizaForm, new TAnalizaForm); }},
        {QStringLiteral("TAnaliza2015Form"), [](QWidget *) { return keep(Analiza2015Form, new TAnaliza2015Form); }},
        {QStringLiteral("TizborDatum"), [](QWidget *) { return keep(izborDatum, new TizborDatum); }},
        {QStringLiteral("TPAktivnostiForm"),
         [](QWidget *owner) -> QWidget * {
             // The owner decides which kind of window this is. With one, the caller gets a
             // separate instance and PAktivnostiForm still points at the start-up's window;
             // without one, the new window becomes the global.
             return owner ? new TPAktivnostiForm(owner) : keep(PAktivnostiForm, new TPAktivnostiForm);
         }},
        {QStringLiteral("TfrmAETROverview"), [](QWidget *) { return keep(frmAETROverview, new TfrmAETROverview); }},
        {QStringLiteral("TServisForm"), [](QWidget *) { return keep(ServisForm, new TServisForm); }},
        {QStringLiteral("TOsiguranjeForm"), [](QWidget *) { return keep(OsiguranjeForm, new TOsiguranjeForm); }},
        {QStringLiteral("TRegistracijaForm"), [](QWidget *) { return keep(RegistracijaForm, new TRegistracijaForm); }},
        {QStringLiteral("TPeriodickiForm"), [](QWidget *) { return keep(PeriodickiForm, new TPeriodickiForm); }},
        {QStringLiteral("TServisiForm"), [](QWidget *) { return keep(ServisiForm, new TServisiForm); }},
        {QStringLiteral("TOsiguranjaForm"), [](QWidget *) { return keep(OsiguranjaForm, new TOsiguranjaForm); }},
        {QStringLiteral("TRegistracijeForm"), [](QWidget *) { return keep(RegistracijeForm, new TRegistracijeForm); }},
        {QStringLiteral("TPeriodicneForm"), [](QWidget *) { return keep(PeriodicneForm, new TPeriodicneForm); }},
        {QStringLiteral("TStatusProvjeraForm"),
         [](QWidget *) { return keep(StatusProvjeraForm, new TStatusProvjeraForm); }},
        {QStringLiteral("TfrmRucniUnos"),
         [](QWidget *owner) -> QWidget * {
             // Same choice as above: code that opens its own manual entry has to pass an owner, or
             // frmRucniUnos moves to the new window.
             return owner ? new TfrmRucniUnos(owner) : keep(frmRucniUnos, new TfrmRucniUnos);
         }},
        {QStringLiteral("TATRUnos"),
         [](QWidget *owner) -> QWidget * { return owner ? new TATRUnos(owner) : keep(ATRUnos, new TATRUnos); }},
        {QStringLiteral("TfrmARucniUnos"), [](QWidget *) { return keep(frmARucniUnos, new TfrmARucniUnos); }},
        {QStringLiteral("TuplatnicePrintPreview"),
         [](QWidget *) { return keep(uplatnicePrintPreview, new TuplatnicePrintPreview); }},
        {QStringLiteral("TCalendarForm"), [](QWidget *) { return keep(CalendarForm, new TCalendarForm); }},
        {QStringLiteral("TRazdobljeForm"), [](QWidget *) { return keep(RazdobljeForm, new TRazdobljeForm); }},
        {QStringLiteral("TERSatiForma2"), [](QWidget *) { return keep(ERSatiForma2, new TERSatiForma2); }},
        {QStringLiteral("TVozacEvidencija"), [](QWidget *) { return keep(VozacEvidencija, new TVozacEvidencija); }},
        {QStringLiteral("TFindForm"), [](QWidget *) { return keep(FindForm, new TFindForm); }},
        {QStringLiteral("TFindRezForma"), [](QWidget *) { return keep(FindRezForma, new TFindRezForma); }},
        {QStringLiteral("TInspekcijaForm"), [](QWidget *owner) -> QWidget * { return new TInspekcijaForm(owner); }},
        {QStringLiteral("TizborSken"), [](QWidget *) { return keep(izborSken, new TizborSken); }},
        {QStringLiteral("TmultiIzborSken"), [](QWidget *) { return keep(multiIzborSken, new TmultiIzborSken); }},
        {QStringLiteral("TmultiPopis"), [](QWidget *) { return keep(multiPopis, new TmultiPopis); }},
        {QStringLiteral("TpicPreview"), [](QWidget *owner) -> QWidget * { return new TpicPreview(owner); }},
        {QStringLiteral("TUnosControlForm"), [](QWidget *) { return keep(UnosControlForm, new TUnosControlForm); }},
        {QStringLiteral("TfrmOverview"), [](QWidget *) { return keep(frmOverview, new TfrmOverview); }},
        {QStringLiteral("TgrupniIzvjestaji"), [](QWidget *) { return keep(grupniIzvjestaji, new TgrupniIzvjestaji); }},
        {QStringLiteral("TStatistikaForm"), [](QWidget *) { return keep(StatistikaForm, new TStatistikaForm); }},
        {QStringLiteral("TDiagramForm"), [](QWidget *) { return keep(DiagramForm, new TDiagramForm); }},
        {QStringLiteral("TVStatistikaForm"), [](QWidget *) { return keep(vStatistikaForm, new TVStatistikaForm); }},
    };
    return table;
}

} // namespace

void CreateLongLived(const CreationStep &step)
{
    // The data module is handled apart because it has no maker, and the table's makers return
    // widgets. It is registered with a function that destroys it, where the windows are registered
    // by pointer.
    if (step.className == QLatin1String("TDataModule1")) {
        DataModule1 = new TDataModule1;
        windows().add(step.instanceName, step.className, [] {
            // Reads the global when it runs, not when it is registered, so it deletes whatever
            // DataModule1 points at by then. Clearing it afterwards leaves a null to test instead
            // of a dangling pointer.
            delete DataModule1;
            DataModule1 = nullptr;
        });
        return;
    }
    QWidget *window = nullptr;
    auto it = makers().find(step.className);
    if (it != makers().end()) {
        // The null owner makes the makers that choose by owner take their global branch. On return
        // the typed global is set, which the start-up relies on when it titles Form1 and AboutForm
        // right after this call.
        window = (*it)(nullptr);
        window->setObjectName(step.instanceName);
        LoadFormPosition(window);
    } else {
        // A placeholder sets no typed global, so code that uses the class's global still finds it
        // unset. It is found through the registry instead, under the same two names as a real
        // window.
        window = new PlaceholderWindow(step.instanceName, step.className);
        window->setObjectName(step.instanceName);
    }
    // Real windows and placeholders are both registered, in the order of the plan, which is what
    // lets the teardown run backwards through them.
    windows().add(step.instanceName, step.className, window);
}

// The result depends on the class. "TpicPreview" gets the owner and touches no global, "TDayForm"
// touches its global only when the owner is null, and "TFindForm" ignores the owner and repoints
// FindForm at the new window. Neither an object name nor a saved position is set here, unlike at
// start-up.
QWidget *CreateOnDemand(const QString &className, QWidget *owner)
{
    auto it = makers().find(className);
    if (it != makers().end())
        return (*it)(owner);
    auto *window = new PlaceholderWindow(QString(), className, owner);
    // A widget with a parent is otherwise embedded in that parent; the flag makes it a window of
    // its own while the owner still deletes it.
    window->setWindowFlag(Qt::Window, true);
    // The returned pointer is dead once the placeholder has been closed, so a caller must not keep
    // it beyond that. Windows from the table do not get this attribute here.
    window->setAttribute(Qt::WA_DeleteOnClose, true);
    return window;
}
