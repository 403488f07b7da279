/*
 * Brings an existing Firebird database up to the tables, columns, indexes, generators and first
 * rows the program expects. UpgradeSchema waits for its turn among the programs using the database
 * and then runs one Upgrader, whose steps go in a fixed order because later ones index or fill
 * what earlier ones added. Steps look first for the column, table, index or generator they would
 * make, so running them again on an upgraded database is harmless. Small changes go through
 * guarded or addColumns, whole tables through script with lines composed by the free functions;
 * some fills open a write scope of their own, and an error there ends the run.
 */
#include "shell/core/schemaUpgrade.h"

#include "ddd/core/nations.h"
#include "platform/fb/fbError.h"
#include "platform/fb/fbStatement.h"
#include "platform/fb/fbTransaction.h"
#include "platform/fb/fbWriteScope.h"
#include "platform/ui/prompts.h"
#include "shell/core/commonFunctions.h"
#include "shell/core/DBModule.h"
#include "shell/core/indexStatistics.h"
#include "shell/core/upgradeTurn.h"

#include <exception>
#include <ibase.h>
#include <QDebug>
#include <QList>
#include <QPair>
#include <utility>

namespace {

// Serves twice: as the message of steps that have no wording of their own, and in UpgradeSchema
// for an error that ended the whole upgrade without a recognised cause.
const QString kFailed = QStringLiteral("Pogreška prilikom nadogradnje baze!");
// The text names the 10 minutes of kUpgradeWaitMs in words, so the two have to be changed
// together.
const QString kTurnNotFree =
    QStringLiteral("Nadogradnja baze u drugom programu nije završila ni nakon 10 minuta; program radi bez nje.");

// How long a program waits for another one's upgrade: the indexes of 2,000 drivers' year take a minute or two.
constexpr int kUpgradeWaitMs = 10 * 60 * 1000;

// The places every new database starts with: name, country text, sign, postcode, coordinates.
struct SeedPlace {
    // UTF-8 bytes, decoded with fromUtf8 when the row is written; DEFPLACE.NAZIV takes up to 60
    // characters.
    const char *name;
    // Name and short form joined by a bar, as in "Bosna i Hercegovina|BiH"; it is stored whole in
    // GCOUNTRY.
    const char *country;
    // Stored as CCODE and also used to look up the country's row in DEFSTATE, so it has to be
    // spelled as NationCode gives it; otherwise the place gets no CCID.
    const char *sign;
    const char *postcode;
    // Latitude, a comma, longitude, with points as decimal marks. The seeding cuts it at the comma
    // and stores the whole text as well, in 30 characters at most.
    const char *latLong;
};
// Inserted only while DEFPLACE is empty, so a place added here later does not reach a database
// that already has places.
const SeedPlace kSeedPlaces[] = {
    {"Varaždin", "Hrvatska|HR", "HR", "42000", "46.305746,16.3366066"},
    {"Zagreb", "Hrvatska|HR", "HR", "10000", "45.8150108,15.981919"},
    {"Čakovec", "Hrvatska|HR", "HR", "40000", "46.3897383,16.4379653"},
    {"Pula", "Hrvatska|HR", "HR", "52100", "44.8666232,13.8495788"},
    {"Sarajevo", "Bosna i Hercegovina|BiH", "BIH", "71000", "43.8562586,18.4130763"},
    {"Banja Luka", "Bosna i Hercegovina|BiH", "BIH", "78000", "44.772181,17.191"},
    {"Brčko", "Bosna i Hercegovina|BiH", "BIH", "76100", "44.872656,18.810628"},
};

// "ALTER TABLE T " and one line of ADD clauses.
QString alterTable(const QString &table, const QString &additions)
{
    // The additions carry their own ADD before every column and are separated by commas. One ALTER
    // TABLE adds them all or none, which is why the steps can test a single column and take it to
    // stand for its whole group.
    return QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" \n    ") + additions;
}

// The trigger form of the older scripts.
QStringList keyTrigger(const QString &name, const QString &table, const QString &key, const QString &generator)
{
    // These are four lines of one statement, not four statements. The semicolon inside the body
    // must not end it, so the closing ^ works only between the SET TERM lines that withTriggers
    // puts around it. The generator is drawn only when the insert leaves the key NULL; a key given
    // by the caller is kept and does not move the generator.
    return {QStringLiteral("CREATE TRIGGER %1 FOR %2").arg(name, table),
            QStringLiteral("ACTIVE BEFORE INSERT POSITION 0"),
            QStringLiteral("AS  BEGIN    IF (NEW.%1 IS NULL) THEN NEW.%1 = GEN_ID(%2, 1);").arg(key, generator),
            QStringLiteral("END ^")};
}

// The three-line trigger form of the fleet and VIRKO scripts.
QStringList keyTriggerShort(const QString &name, const QString &table, const QString &key, const QString &generator)
{
    // Same effect as keyTrigger. The body's semicolons again need ^ as the terminator, here
    // written directly after END.
    return {QStringLiteral("CREATE TRIGGER %1 FOR %2 ACTIVE BEFORE INSERT POSITION 0 AS").arg(name, table),
            QStringLiteral("BEGIN"),
            QStringLiteral("  IF (NEW.%1 IS NULL) THEN      NEW.%1 = GEN_ID(%2,1); END^ ").arg(key, generator)};
}

// Takes the list by value, since it appends to it and returns it. The table statements keep the
// semicolon as terminator and must come first, because the triggers name the tables and generators
// they create.
QStringList withTriggers(QStringList statements, const QList<QStringList> &triggers)
{
    // From here a statement ends at ^, so the semicolons inside the trigger bodies are left alone.
    statements << QStringLiteral("SET TERM ^ ; ");
    for (const QStringList &trigger : triggers)
        statements << trigger;
    // Gives the semicolon back its role; this line itself still has to end with ^.
    statements << QStringLiteral("SET TERM ; ^ ");
    return statements;
}

QStringList radlogScript()
{
    // The order inside the script counts: the table must stand before its primary key and index,
    // and the generator before the trigger that draws from it.
    return withTriggers(
        {QStringLiteral("CREATE GENERATOR RADLOG_ID_GEN;"), QStringLiteral("CREATE TABLE RADLOG ("),
         QStringLiteral("    ID       INTEGER NOT NULL,"), QStringLiteral("    IDDJ     INTEGER,"),
         QStringLiteral("    IDD      INTEGER,"), QStringLiteral("    IDD2     INTEGER,"),
         QStringLiteral("    TABLICA  VARCHAR(40),"), QStringLiteral("    DV       TIMESTAMP DEFAULT 'now',"),
         QStringLiteral("    OP       VARCHAR(20),"), QStringLiteral("    PC       VARCHAR(20),"),
         QStringLiteral("    IP       VARCHAR(20),"), QStringLiteral("    UNAME    VARCHAR(40)"), QStringLiteral(");"),
         QStringLiteral("ALTER TABLE RADLOG ADD CONSTRAINT PK_RADLOG PRIMARY KEY (ID);"),
         QStringLiteral("CREATE INDEX RADLOG_1 ON RADLOG (IDDJ);")},
        {keyTrigger(QStringLiteral("AI_RADLOG_ID"), QStringLiteral("RADLOG"), QStringLiteral("ID"),
                    QStringLiteral("RADLOG_ID_GEN"))});
}

QStringList kaznadefScript()
{
    // NE is not among these columns. Step 30 of the run reads KAZNADEF again after this script and
    // adds it, so a new table and an older one get it in the same way. The generator is spelled
    // KAZNAD_ID_GEN, shorter than the table's name, and the trigger has to use that spelling.
    return withTriggers({QStringLiteral("CREATE GENERATOR KAZNAD_ID_GEN;"),
                         QStringLiteral("CREATE TABLE KAZNADEF ("),
                         QStringLiteral("    ID         INTEGER NOT NULL,"),
                         QStringLiteral("    IDD        INTEGER,"),
                         QStringLiteral("    CLAN       SMALLINT,"),
                         QStringLiteral("    STAVAK     SMALLINT,"),
                         QStringLiteral("    TOCKA      VARCHAR(8),"),
                         QStringLiteral("    SCLAN      VARCHAR(8),"),
                         QStringLiteral("    VEZA       VARCHAR(40),"),
                         QStringLiteral("    TKO        VARCHAR(20),"),
                         QStringLiteral("    TKODEF     INTEGER,"),
                         QStringLiteral("    KOPIS      VARCHAR(60),"),
                         QStringLiteral("    OPIS       VARCHAR(300),"),
                         QStringLiteral("    OPISFULL   BLOB SUB_TYPE 1 SEGMENT SIZE 512,"),
                         QStringLiteral("    IZNOS      NUMERIC(13,2),"),
                         QStringLiteral("    VALUTA     VARCHAR(10),"),
                         QStringLiteral("    ZAKON      VARCHAR(40),"),
                         QStringLiteral("    VRIJEDIOD  DATE,"),
                         QStringLiteral("    VRIJEDIDO  DATE,"),
                         QStringLiteral("    ZAKONID    INTEGER,"),
                         QStringLiteral("    BOJA       INTEGER,"),
                         QStringLiteral("    BOJA2      INTEGER,"),
                         QStringLiteral("    URGENT     SMALLINT,"),
                         QStringLiteral("    DEF        SMALLINT"),
                         QStringLiteral(");"),
                         QStringLiteral("ALTER TABLE KAZNADEF ADD CONSTRAINT PK_KAZNADEF PRIMARY KEY (ID);"),
                         QStringLiteral("CREATE INDEX KAZNADEF_1 ON KAZNADEF (TKODEF);"),
                         QStringLiteral("CREATE INDEX KAZNADEF_2 ON KAZNADEF (KOPIS);")},
                        {keyTrigger(QStringLiteral("AI_KAZNADEF_ID"), QStringLiteral("KAZNADEF"), QStringLiteral("ID"),
                                    QStringLiteral("KAZNAD_ID_GEN"))});
}

// The columns of a fine; the history table repeats them with a nullable ID and a DV without default.
QStringList fineColumns(bool history)
{
    // Returns only the column lines, without CREATE TABLE or the closing bracket. The last line
    // ends in a comma just for the history form, because ikaznaScript puts three more columns
    // after it there; for the fine itself the bracket follows at once. A column added here lands
    // in both tables.
    return {history ? QStringLiteral("    ID           INTEGER,")
                    : QStringLiteral("    ID           INTEGER NOT NULL,"),
            QStringLiteral("    IDINSPEKCIJA INTEGER,"),
            QStringLiteral("    IDINSPEKTOR  INTEGER,"),
            QStringLiteral("    UINSPEKTOR   INTEGER,"),
            QStringLiteral("    DATUM        DATE,"),
            history ? QStringLiteral("    DV           TIMESTAMP,")
                    : QStringLiteral("    DV           TIMESTAMP DEFAULT 'now',"),
            QStringLiteral("    TIPVOZILA    SMALLINT,"),
            QStringLiteral("    NAPOMENA     VARCHAR(200),"),
            QStringLiteral("    ITKO         INTEGER,"),
            QStringLiteral("    OPISTKO      VARCHAR(200),"),
            QStringLiteral("    IDTVRTKA     INTEGER,"),
            QStringLiteral("    IDVOZAC      INTEGER,"),
            QStringLiteral("    IDRADIONICA  INTEGER,"),
            QStringLiteral("    IDOVLASTEN   INTEGER,"),
            QStringLiteral("    STVRTKA      VARCHAR(200),"),
            QStringLiteral("    SVOZAC       VARCHAR(200),"),
            QStringLiteral("    SRADIONICA   VARCHAR(200),"),
            QStringLiteral("    SODGOVORAN   VARCHAR(200),"),
            QStringLiteral("    RBR          INTEGER,"),
            QStringLiteral("    DAT          TIMESTAMP,"),
            QStringLiteral("    VRI          TIMESTAMP,"),
            QStringLiteral("    REG          VARCHAR(80),"),
            QStringLiteral("    GDJEN        SMALLINT,"),
            QStringLiteral("    GDJEOPIS     VARCHAR(200),"),
            QStringLiteral("    IPREKRSAJ    VARCHAR(80),"),
            QStringLiteral("    ICLANAK      VARCHAR(8),"),
            QStringLiteral("    IZAKON       VARCHAR(60),"),
            QStringLiteral("    IIZNOS       NUMERIC(13,2),"),
            QStringLiteral("    IVALUTA      VARCHAR(10),"),
            QStringLiteral("    PLACENO      SMALLINT,"),
            QStringLiteral("    DPLACENO     DATE,"),
            QStringLiteral("    DEL          SMALLINT,"),
            QStringLiteral("    ZALBA        INTEGER,"),
            QStringLiteral("    DZALBA       DATE,"),
            QStringLiteral("    RZALBA       SMALLINT,"),
            QStringLiteral("    DRZALBA      DATE,"),
            QStringLiteral("    KAZNA        VARCHAR(80),"),
            QStringLiteral("    IDKAZNA      INTEGER,"),
            QStringLiteral("    IDD          INTEGER,"),
            QStringLiteral("    CLAN         SMALLINT,"),
            QStringLiteral("    STAVAK       SMALLINT,"),
            QStringLiteral("    TOCKA        VARCHAR(8),"),
            QStringLiteral("    SCLAN        VARCHAR(8),"),
            QStringLiteral("    VEZA         VARCHAR(40),"),
            QStringLiteral("    TKO          VARCHAR(20),"),
            QStringLiteral("    TKODEF       INTEGER,"),
            QStringLiteral("    OPISFULL     BLOB SUB_TYPE 1 SEGMENT SIZE 512,"),
            QStringLiteral("    IZNOS        NUMERIC(13,2),"),
            QStringLiteral("    VALUTA       VARCHAR(10),"),
            QStringLiteral("    ZAKON        VARCHAR(40),"),
            QStringLiteral("    VRIJEDIOD    DATE,"),
            QStringLiteral("    VRIJEDIDO    DATE,"),
            QStringLiteral("    ZAKONID      INTEGER,"),
            QStringLiteral("    BOJA         INTEGER,"),
            QStringLiteral("    BOJA2        INTEGER,"),
            QStringLiteral("    URGENT       SMALLINT,"),
            history ? QStringLiteral("    DEF          SMALLINT,") : QStringLiteral("    DEF          SMALLINT")};
}

QStringList ikaznaScript()
{
    // The run looks only for IKAZNA before using this script, which makes IKAZNA and IKAZNA_MOD
    // together. A further table put in here would not reach a database that already has IKAZNA; it
    // needs a step of its own.
    QStringList lines{QStringLiteral("CREATE GENERATOR IKAZNA_ID_GEN;"),
                      QStringLiteral("CREATE GENERATOR IKAZNAMOD_ID_GEN;"), QStringLiteral("CREATE TABLE IKAZNA (")};
    lines << fineColumns(false) << QStringLiteral(");");
    // The column lines leave this statement open after a trailing comma; the three lines that
    // follow finish it.
    lines << QStringLiteral("CREATE TABLE IKAZNA_MOD (") << fineColumns(true);
    // The history table has its own key, MID, from its own generator. ID there is nullable and
    // indexed without being unique, so several history rows can carry the same fine's ID.
    lines << QStringLiteral("    MID          INTEGER NOT NULL,")
          << QStringLiteral("    MDV          TIMESTAMP DEFAULT 'now',") << QStringLiteral("    MUNOS        INTEGER")
          << QStringLiteral(");");
    lines << QStringLiteral("ALTER TABLE IKAZNA ADD CONSTRAINT PK_IKAZNA PRIMARY KEY (ID);")
          << QStringLiteral("ALTER TABLE IKAZNA_MOD ADD CONSTRAINT PK_IKAZNAMOD PRIMARY KEY (MID);")
          << QStringLiteral("CREATE INDEX IKAZNA_1 ON IKAZNA (IDINSPEKCIJA);")
          << QStringLiteral("CREATE INDEX IKAZNA_2 ON IKAZNA (OPISTKO);")
          << QStringLiteral("CREATE INDEX IKAZNA_3 ON IKAZNA (IDINSPEKTOR);")
          << QStringLiteral("CREATE INDEX IKAZNA_4 ON IKAZNA (DATUM);")
          << QStringLiteral("CREATE INDEX IKAZNA_5 ON IKAZNA (RBR);")
          << QStringLiteral("CREATE INDEX IKAZNAMOD_1 ON IKAZNA_MOD (IDINSPEKCIJA);")
          << QStringLiteral("CREATE INDEX IKAZNAMOD_2 ON IKAZNA_MOD (ID);");
    return withTriggers(lines, {keyTrigger(QStringLiteral("AI_IKAZNA_ID"), QStringLiteral("IKAZNA"),
                                           QStringLiteral("ID"), QStringLiteral("IKAZNA_ID_GEN")),
                                keyTrigger(QStringLiteral("AI_IKAZNAMOD_ID"), QStringLiteral("IKAZNA_MOD"),
                                           QStringLiteral("MID"), QStringLiteral("IKAZNAMOD_ID_GEN"))});
}

QStringList placesScript()
{
    // CCID of a place holds the ID of a DEFSTATE row, found through CCODE when the places are
    // seeded. No foreign key binds the two, so deleting a country would leave its places pointing
    // at nothing.
    return withTriggers({QStringLiteral("CREATE GENERATOR DEFPLACE_ID_GEN;"),
                         QStringLiteral("CREATE GENERATOR DEFSTATE_ID_GEN;"),
                         QStringLiteral("CREATE TABLE DEFPLACE ("),
                         QStringLiteral("    ID        INTEGER NOT NULL,"),
                         QStringLiteral("    NAZIV     VARCHAR(60),"),
                         QStringLiteral("    GCOUNTRY  VARCHAR(60),"),
                         QStringLiteral("    CCODE     VARCHAR(4),"),
                         QStringLiteral("    CCID      INTEGER,"),
                         QStringLiteral("    GLATLONG  VARCHAR(30),"),
                         QStringLiteral("    GLAT      DECIMAL(12,8),"),
                         QStringLiteral("    GLONG     DECIMAL(12,8),"),
                         QStringLiteral("    GPOST     VARCHAR(10),"),
                         QStringLiteral("    AKT       SMALLINT,"),
                         QStringLiteral("    DEL       SMALLINT"),
                         QStringLiteral(");"),
                         QStringLiteral("CREATE TABLE DEFSTATE ("),
                         QStringLiteral("    ID        INTEGER NOT NULL,"),
                         QStringLiteral("    NAZIV     VARCHAR(60),"),
                         QStringLiteral("    NAME      VARCHAR(60),"),
                         QStringLiteral("    CCODE     VARCHAR(4),"),
                         QStringLiteral("    TAHOCCID  INTEGER,"),
                         QStringLiteral("    AKT       SMALLINT,"),
                         QStringLiteral("    DEL       SMALLINT"),
                         QStringLiteral(");"),
                         QStringLiteral("ALTER TABLE DEFPLACE ADD CONSTRAINT PK_DEFPLACE PRIMARY KEY (ID);"),
                         QStringLiteral("ALTER TABLE DEFSTATE ADD CONSTRAINT PK_DEFSTATE PRIMARY KEY (ID);"),
                         QStringLiteral("CREATE INDEX DEFPLACE_1 ON DEFPLACE (CCID);"),
                         QStringLiteral("CREATE INDEX DEFSTATE_1 ON DEFSTATE (TAHOCCID);")},
                        {keyTrigger(QStringLiteral("AI_DEFSTATE_ID"), QStringLiteral("DEFSTATE"), QStringLiteral("ID"),
                                    QStringLiteral("DEFSTATE_ID_GEN")),
                         keyTrigger(QStringLiteral("AI_DEFPLACE_ID"), QStringLiteral("DEFPLACE"), QStringLiteral("ID"),
                                    QStringLiteral("DEFPLACE_ID_GEN"))});
}

QStringList fleetScript()
{
    // Three tables come from this one script, yet the run tests only for VEVID. They are therefore
    // expected to exist together, and a later change to any of them needs its own step rather than
    // an edit here.
    return withTriggers({QStringLiteral("CREATE GENERATOR GEN_VEVID_ID;"),
                         QStringLiteral("CREATE GENERATOR GEN_VZADUZENJA_ID;"),
                         QStringLiteral("CREATE GENERATOR GEN_VPOTROSNJA_ID;"),
                         QStringLiteral("CREATE TABLE VEVID ("),
                         QStringLiteral("    IDEV       INTEGER NOT NULL,"),
                         QStringLiteral("    DATVRI     TIMESTAMP DEFAULT 'NOW',"),
                         QStringLiteral("    DATUM      DATE,"),
                         QStringLiteral("    DOD        TIMESTAMP,"),
                         QStringLiteral("    DDO        TIMESTAMP,"),
                         QStringLiteral("    TIP        SMALLINT,"),
                         QStringLiteral("    STANJEKM   NUMERIC(7,2),"),
                         QStringLiteral("    IZNOS      NUMERIC(7,2),"),
                         QStringLiteral("    RACUN      VARCHAR(20),"),
                         QStringLiteral("    PDV        NUMERIC(7,2),"),
                         QStringLiteral("    SATI       NUMERIC(7,2),"),
                         QStringLiteral("    FIRMA      VARCHAR(50),"),
                         QStringLiteral("    SERVISER   VARCHAR(70),"),
                         QStringLiteral("    DJELATNIK  VARCHAR(70),"),
                         QStringLiteral("    OPIS       VARCHAR(220),"),
                         QStringLiteral("    OPIS2      VARCHAR(80),"),
                         QStringLiteral("    STANJEKM2  NUMERIC(7,2),"),
                         QStringLiteral("    VOZILO     VARCHAR(50),"),
                         QStringLiteral("    REGOZNAKA  VARCHAR(20),"),
                         QStringLiteral("    VOZILOID   INTEGER,"),
                         QStringLiteral("    PODTIP     SMALLINT,"),
                         QStringLiteral("    UNIO       VARCHAR(40),"),
                         QStringLiteral("    RBR        INTEGER,"),
                         QStringLiteral("    ALERT      SMALLINT,"),
                         QStringLiteral("    FINDATUM   TIMESTAMP"),
                         QStringLiteral(");"),
                         QStringLiteral("CREATE TABLE VZADUZENJA ("),
                         QStringLiteral("    IDZ        INTEGER NOT NULL,"),
                         QStringLiteral("    DATVRI     TIMESTAMP DEFAULT 'NOW',"),
                         QStringLiteral("    DATUM      TIMESTAMP,"),
                         QStringLiteral("    VOZILOID   INTEGER,"),
                         QStringLiteral("    OPIS       VARCHAR(200),"),
                         QStringLiteral("    RAZDUZENO  TIMESTAMP,"),
                         QStringLiteral("    RAZOPIS    VARCHAR(200),"),
                         QStringLiteral("    PONOVNO    SMALLINT,"),
                         QStringLiteral("    ZDJELATNIK VARCHAR(40),"),
                         QStringLiteral("    RDJELATNIK VARCHAR(40)"),
                         QStringLiteral(");"),
                         QStringLiteral("CREATE TABLE VPOTROSNJA ("),
                         QStringLiteral("    IDVP       INTEGER NOT NULL,"),
                         QStringLiteral("    DATVRI     TIMESTAMP DEFAULT 'NOW',"),
                         QStringLiteral("    DATUM      TIMESTAMP,"),
                         QStringLiteral("    VOZILOID   INTEGER,"),
                         QStringLiteral("    OPIS       VARCHAR(80),"),
                         QStringLiteral("    TIP        SMALLINT,"),
                         QStringLiteral("    KOLICINA   NUMERIC(7,3),"),
                         QStringLiteral("    UNIO       VARCHAR(40),"),
                         QStringLiteral("    OPIS2      VARCHAR(80)"),
                         QStringLiteral(");"),
                         QStringLiteral("ALTER TABLE VEVID ADD PRIMARY KEY (IDEV);"),
                         QStringLiteral("ALTER TABLE VZADUZENJA ADD PRIMARY KEY (IDZ);"),
                         QStringLiteral("ALTER TABLE VPOTROSNJA ADD PRIMARY KEY (IDVP);"),
                         QStringLiteral("CREATE INDEX VEVID_TIP1 ON VEVID (TIP);"),
                         QStringLiteral("CREATE INDEX VEVID_IDX1 ON VEVID (DATUM);"),
                         QStringLiteral("CREATE INDEX VEVID_IDX2 ON VEVID (VOZILOID);"),
                         QStringLiteral("CREATE INDEX VZADUZENJA_IDX1 ON VZADUZENJA (VOZILOID);"),
                         QStringLiteral("CREATE INDEX VZADUZENJA_IDX2 ON VZADUZENJA (DATUM);"),
                         QStringLiteral("CREATE INDEX VPOTROSNJA_IDX1 ON VPOTROSNJA (VOZILOID);"),
                         QStringLiteral("CREATE INDEX VPOTROSNJA_IDX2 ON VPOTROSNJA (DATUM);"),
                         QStringLiteral("CREATE INDEX VPOTROSNJA_IDX3 ON VPOTROSNJA (TIP);")},
                        {keyTriggerShort(QStringLiteral("VEVID_BI"), QStringLiteral("VEVID"), QStringLiteral("IDEV"),
                                         QStringLiteral("GEN_VEVID_ID")),
                         keyTriggerShort(QStringLiteral("VZADUZENJA_BI"), QStringLiteral("VZADUZENJA"),
                                         QStringLiteral("IDZ"), QStringLiteral("GEN_VZADUZENJA_ID")),
                         keyTriggerShort(QStringLiteral("VPOTROSNJA_BI"), QStringLiteral("VPOTROSNJA"),
                                         QStringLiteral("IDVP"), QStringLiteral("GEN_VPOTROSNJA_ID"))});
}

QStringList virkoScript()
{
    // The generator, trigger and indexes are named after VGEN while the table is VIRKOGEN; a
    // search by the table's name alone would miss some of them.
    return withTriggers({QStringLiteral("CREATE GENERATOR GEN_VGEN_ID;"), QStringLiteral("CREATE TABLE VIRKOGEN ("),
                         QStringLiteral("    IDG       INTEGER NOT NULL,"),
                         QStringLiteral("    DATVRI    TIMESTAMP DEFAULT 'NOW',"),
                         QStringLiteral("    IDVOZAC   INTEGER,"), QStringLiteral("    DOD       TIMESTAMP,"),
                         QStringLiteral("    DDO       TIMESTAMP,"), QStringLiteral("    TIP       SMALLINT,"),
                         QStringLiteral("    FN        VARCHAR(250),"), QStringLiteral("    POSLANO   SMALLINT,"),
                         QStringLiteral("    PDV       TIMESTAMP,"), QStringLiteral("    IDDJ      INTEGER,"),
                         QStringLiteral("    MINAKT    TIMESTAMP,"), QStringLiteral("    MAXAKT    TIMESTAMP"),
                         QStringLiteral(");"), QStringLiteral("ALTER TABLE VIRKOGEN ADD PRIMARY KEY (IDG);"),
                         QStringLiteral("CREATE INDEX VGEN_1 ON VIRKOGEN (IDVOZAC);"),
                         QStringLiteral("CREATE INDEX VGEN_2 ON VIRKOGEN (DOD, DDO, DATVRI);"),
                         QStringLiteral("CREATE INDEX VGEN_3 ON VIRKOGEN (TIP, POSLANO, IDDJ);")},
                        {keyTriggerShort(QStringLiteral("VGEN_BI"), QStringLiteral("VIRKOGEN"), QStringLiteral("IDG"),
                                         QStringLiteral("GEN_VGEN_ID"))});
}

// Holds the state of one upgrade: two transactions with a statement or script runner on each, and
// the column and table lists last read. Made for a single call of run.
class Upgrader {
public:
    // Members are built in the order of their declaration, not of this list: each transaction has
    // to stay declared before the statement or runner that is given a reference to it.
    Upgrader(TDataModule1 &module, const UpgradeNote &tell)
        : m(module), note(tell), writes(module.DB), sql(module.DB, writes), scripts(module.DB),
          runner(module.DB, scripts)
    {
    }

    // Goes through all steps once. Failures handled by guarded or by a script that does not
    // validate show a message and the next step follows; other errors leave run and end the
    // upgrade.
    void run();

private:
    // Transactions and statements of its own: a connection made again in the middle of a window's action is
    // upgraded before that action goes on, so the upgrade must leave the shared ones as the action left them.
    TDataModule1 &m;
    // A reference, so the caller's function has to outlive this object, and it is called without a
    // test for emptiness. UpgradeSchema meets both with its local copy.
    const UpgradeNote &note;
    fb::Transaction writes;
    // The one statement shared by the checks, the DDL and the data updates. Whoever uses it closes
    // it first or leaves it closed, since a new text is set on it for the next use.
    fb::Statement sql;
    // Kept apart from writes, because the script runner commits and rolls back for itself.
    fb::Transaction scripts;
    fb::Script runner;
    // A snapshot: an ALTER TABLE does not change it. A step may go on testing the old list as long
    // as it asks for a column that no step since the fetch has added.
    QStringList columns; // of the table fetched last
    // Read once, before step 6. Tables made by the later steps are not in it, which is no matter
    // while every test asks for a different table.
    QStringList tables;

    void fetch(const QString &table) { columns = m.DB.columnNames(table); }
    // The comparison minds case. Firebird keeps unquoted names in upper case, so the names asked
    // for are written that way. The answer concerns the table of the last fetch, whichever that
    // was.
    bool lacks(const QString &column) const { return !columns.contains(column); }

    // A count from the system tables inside the current write scope: 0 or more.
    int count(const QString &text)
    {
        // Something may have left the shared statement open, so it is closed before its text is
        // replaced.
        sql.close();
        sql.setSql(text);
        sql.execute();
        // Read into a local before the close below, as the field belongs to the open result.
        const int n = sql.eof() ? 0 : sql.field(0).asInteger();
        sql.close();
        return n;
    }
    int rowCount(const QString &table)
    {
        // Opens and commits a scope of its own, unlike count, hasIndex and hasGenerator, which
        // rely on the scope of their caller. It is called between scopes, not within one.
        fb::WriteScope scope(writes);
        const int n = count(QStringLiteral("SELECT COUNT(*) FROM ") + table);
        scope.commit();
        return n;
    }
    bool hasIndex(const QString &name)
    {
        // The name goes into the text as it is, so it has to be a plain upper-case literal. The
        // system column is padded with blanks, which the SQL comparison ignores.
        return count(QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME='%1'").arg(name)) > 0;
    }
    bool hasGenerator(const QString &name)
    {
        // Finds what CREATE GENERATOR made and what CREATE SEQUENCE made alike; Firebird keeps
        // both in this system table.
        return count(QStringLiteral("SELECT COUNT(*) FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME='%1'").arg(name)) > 0;
    }

    // One statement inside the current write scope.
    void exec(const QString &text)
    {
        // Neither starts nor commits anything. Under Firebird a change of structure takes effect
        // at the commit, so a caller that fills or reads a new column has to commit between the
        // two statements.
        sql.close();
        sql.setSql(text);
        sql.execute();
        sql.close();
    }

    // A guarded part: one write scope (its commit points inside are the scope's commitRetaining); on failure it
    // is rolled back, its message shown, and the next step runs.
    template <class Body>
    bool guarded(const QString &message, Body &&body)
    {
        // True means that the body ran through and was committed, including a body that returned
        // early because it found nothing to do. False means that the message has been shown.
        // Callers use the answer to decide whether a fill of the new columns may follow.
        try {
            fb::WriteScope scope(writes);
            // The body gets the scope so that it can call commitRetaining between adding a column
            // and using it.
            body(scope);
            // Closes a result the body may have left open before the transaction ends.
            sql.close();
            scope.commit();
            return true;
        } catch (const fb::Error &error) {
            // A connection lost, a read-only database, a full disk: told once, as everywhere, by its own sentence
            // (UpgradeSchema), not as the failure of each step that follows.
            if (error.trouble() != fb::Trouble::None)
                throw;
            ui::showMessage(message);
            return false;
        } catch (const std::exception &) {
            // Errors of other kinds carry no recognised cause, so they are treated as a failure of
            // this step alone.
            ui::showMessage(message);
            return false;
        }
    }

    // A script step: a script that does not validate shows its message and is rolled back; an error while it runs
    // escapes (it ends the upgrade).
    bool script(const QStringList &lines, const QString &message)
    {
        // The script runner is a write operation of its own: it commits, or rolls back and throws.
        runner.setScript(lines);
        // Nothing has been executed yet at this point; the rollback ends the transaction so that
        // the next script starts with a fresh one.
        if (!runner.validate()) {
            ui::showMessage(message);
            RollbackQuietly(scripts);
            return false;
        }
        runner.execute();
        return true;
    }

    // Adds columns to each table, one statement per table, and commits.
    bool addColumns(const QStringList &tablesToAlter, const QString &additions, const QString &message)
    {
        // All the tables are altered in one scope, so they get the columns together or not at all.
        // That lets the run test DUNOS alone and take the answer for ORGDUNOS and the other tables
        // of the same call.
        return guarded(message, [&](fb::WriteScope &) {
            for (const QString &table : tablesToAlter)
                exec(alterTable(table, additions));
        });
    }

    void buildPeriodIndexes();
    void seedCountriesAndPlaces();
    void splitEmployeeNames(const QString &select);
    void fillAttestationNames();
};

void Upgrader::run()
{
    // The days and their copies get the same columns, so nearly every step on DUNOS passes this
    // pair.
    const QString dunosAndOrg[] = {QStringLiteral("DUNOS"), QStringLiteral("ORGDUNOS")};
    const QStringList dunos(std::begin(dunosAndOrg), std::end(dunosAndOrg));

    // 1, 2: night sums and time zone of the days.
    fetch(QStringLiteral("DUNOS"));
    // N1 stands for all four columns, as one statement adds them.
    if (lacks(QStringLiteral("N1")))
        addColumns(dunos, QStringLiteral("ADD N1 INTEGER, ADD N2 INTEGER, ADD ON1 INTEGER, ADD ON2 INTEGER"), kFailed);
    // ORGSATIUNOS is not in this list, so it gets no GMT here; the rewrite of hand entries near
    // the end takes account of that.
    if (lacks(QStringLiteral("GMT")))
        addColumns({QStringLiteral("DUNOS"), QStringLiteral("ORGDUNOS"), QStringLiteral("SATIUNOS")},
                   QStringLiteral("ADD GMT INTEGER"), kFailed);

    // 3: days by vehicle.
    guarded(QStringLiteral("Pogreška prilikom nadogradnje baze - indes IDVOZ2019 u DUNOS!"), [&](fb::WriteScope &) {
        // No column shows whether this index exists, so it is looked up by name. The look-up needs
        // a transaction, hence it stands inside the guarded body and not around it.
        if (!hasIndex(QStringLiteral("DUNOS_IDVOZ2019")))
            exec(QStringLiteral("CREATE INDEX DUNOS_IDVOZ2019 ON DUNOS (IDVOZILO)"));
    });

    // 4: the driver on every interval.
    fetch(QStringLiteral("SATIUNOS"));
    if (lacks(QStringLiteral("IDVOZAC"))) {
        guarded(kFailed, [&](fb::WriteScope &scope) {
            exec(alterTable(QStringLiteral("SATIUNOS"), QStringLiteral("ADD IDVOZAC INTEGER")));
            exec(QStringLiteral("CREATE INDEX SATIUNOS_IDX4 ON SATIUNOS (IDVOZAC)"));
            // The UPDATE below names IDVOZAC, which is usable only once its ALTER TABLE is
            // committed.
            scope.commitRetaining();
            // Goes from the interval to its day (IDDUNOS to IDD) and on to the day's entry
            // (IDUNOS), whose driver is copied. An interval without such a day or entry gets NULL.
            exec(QStringLiteral("UPDATE SATIUNOS SET IDVOZAC=(SELECT UNOS.IDVOZAC FROM DUNOS LEFT JOIN UNOS ON "
                                "DUNOS.IDUNOS=UNOS.IDUNOS WHERE DUNOS.IDD=SATIUNOS.IDDUNOS)"));
        });
    }

    // 5: vehicles of a card import.
    fetch(QStringLiteral("KVOZILO"));
    if (lacks(QStringLiteral("TIP"))) {
        guarded(QStringLiteral("Pogreška prilikom nadogradnje baze (KVOZILA)!"), [&](fb::WriteScope &scope) {
            exec(alterTable(QStringLiteral("KVOZILO"),
                            QStringLiteral("ADD TIP SMALLINT, ADD ORGDT1 TIMESTAMP, ADD ORGDT2 TIMESTAMP, "
                                           "ADD FKM1 NUMERIC(15,3), ADD FKM2 NUMERIC(15,3), ADD FDKM NUMERIC(15,3)")));
            // Commits the columns first, because one of the two indexes is on the new TIP.
            scope.commitRetaining();
            exec(QStringLiteral("CREATE INDEX KVOZILO_IDX4 ON KVOZILO (TIP)"));
            exec(QStringLiteral("CREATE INDEX KVOZILO_IDX5 ON KVOZILO (IDUNOS)"));
        });
    }

    // 6 to 13: the tables of the later features.
    tables = m.DB.tableNames();
    // A database that lacks the table gets it in its first form; steps 14 and 15 fetch its columns
    // again and add the rest, as they do for an older table.
    if (!tables.contains(QStringLiteral("SKENLOG"))) {
        guarded(kFailed, [&](fb::WriteScope &scope) {
            exec(QStringLiteral("CREATE TABLE SKENLOG (IDUNOS INTEGER, FN VARCHAR(100), SX INTEGER, SY INTEGER, "
                                "N SMALLINT, TIP SMALLINT, DV TIMESTAMP DEFAULT 'now', IDK INTEGER, POM INTEGER)"));
            scope.commitRetaining();
            exec(QStringLiteral("CREATE INDEX SKENLOG_IDX1 ON SKENLOG (FN, SX, SY)"));
        });
    }
    // The result is not used: a script that does not validate leaves the table absent, so this
    // test lets it try again at the next start.
    if (!tables.contains(QStringLiteral("RADLOG")))
        script(radlogScript(), QStringLiteral("Greška u upgrade skripti RADLOG!"));
    if (!tables.contains(QStringLiteral("KAZNADEF")))
        script(kaznadefScript(), QStringLiteral("Greška u upgrade skripti KAZNADEF!"));
    if (!tables.contains(QStringLiteral("IKAZNA")))
        script(ikaznaScript(), QStringLiteral("Greška u upgrade skripti IKAZNA ili IKAZNA_MOD!"));
    if (!tables.contains(QStringLiteral("GRVOZILO"))) {
        guarded(QStringLiteral("Pogreška prilikom nadogradnje baze - GRVOZILO!"), [&](fb::WriteScope &scope) {
            exec(QStringLiteral("CREATE TABLE GRVOZILO (IDGR INTEGER NOT NULL, IDV INTEGER)"));
            scope.commitRetaining();
            exec(QStringLiteral("CREATE INDEX GRVOZ_IDX1 ON GRVOZILO (IDGR)"));
            exec(QStringLiteral("CREATE INDEX GRVOZ_IDX2 ON GRVOZILO (IDV)"));
        });
    }
    if (!tables.contains(QStringLiteral("DEFPLACE")))
        script(placesScript(), QStringLiteral("Greška kod stvaranja tablice mjesta i drzava!"));
    // Written whenever a list is empty, so seeds that failed once are written at a later start.
    seedCountriesAndPlaces();
    if (!tables.contains(QStringLiteral("VEVID")))
        script(fleetScript(), QStringLiteral("Greška u upgrade skripti VEVID!"));
    if (!tables.contains(QStringLiteral("VIRKOGEN")))
        script(virkoScript(), QStringLiteral("Greška u upgrade skripti VIRKOGEN!"));

    // 14, 15: chart scan geometry and thresholds.
    fetch(QStringLiteral("SKENLOG"));
    // The fetch just above is needed even if SKENLOG was made in this run, as the column list held
    // until now is that of KVOZILO.
    if (lacks(QStringLiteral("PTH")))
        addColumns({QStringLiteral("SKENLOG")},
                   QStringLiteral("ADD PX INTEGER, ADD PY INTEGER, ADD DX INTEGER, ADD DY INTEGER, "
                                  "ADD PTH VARCHAR(255), ADD FDV TIMESTAMP"),
                   kFailed);
    if (lacks(QStringLiteral("INT1")))
        addColumns({QStringLiteral("SKENLOG")}, QStringLiteral("ADD INT1 INTEGER, ADD INT2 INTEGER"),
                   QStringLiteral("Pogreška prilikom nadogradnje baze - intenzitet!"));

    // 16: the two days of a two-day chart sheet.
    fetch(QStringLiteral("DUNOS"));
    if (lacks(QStringLiteral("MF")))
        addColumns(dunos, QStringLiteral("ADD MF SMALLINT, ADD IDMF INTEGER, ADD IDPF INTEGER"), kFailed);

    // 17: attestation signature.
    fetch(QStringLiteral("AKTPOTVRDA"));
    if (lacks(QStringLiteral("MPOTPIS")))
        addColumns({QStringLiteral("AKTPOTVRDA")},
                   QStringLiteral("ADD MPOTPIS VARCHAR(60), ADD DPOTPIS DATE, ADD PISP SMALLINT"),
                   QStringLiteral("Pogreška pri nadogradnji za AETR potvrde!"));

    // 18: the night window of every day, from its entry.
    fetch(QStringLiteral("DUNOS"));
    // The fill depends on both halves: the column was absent, and this run has added it. At later
    // starts the first half is false, so night windows changed since are not overwritten from the
    // entry.
    if (lacks(QStringLiteral("DNOD"))
        && addColumns(dunos, QStringLiteral("ADD DNOD INTEGER, ADD DNDO INTEGER"),
                      QStringLiteral("Pogreška prilikom nadogradnje baze - 22.5.2012 upd DUNOS!"))) {
        // A second scope, opened after addColumns has committed, because the UPDATE names the new
        // columns. It is not guarded: an error here rolls the fill back, leaves run and is
        // reported by UpgradeSchema.
        fb::WriteScope scope(writes);
        exec(QStringLiteral("UPDATE DUNOS A1\n"
                            "    SET A1.DNOD=(SELECT NOD FROM UNOS WHERE UNOS.IDUNOS=A1.IDUNOS),\n"
                            "     A1.DNDO=(SELECT NDO FROM UNOS WHERE UNOS.IDUNOS=A1.IDUNOS)"));
        scope.commit();
    }

    // 19: first and last minute of every day, with and without rest.
    fetch(QStringLiteral("DUNOS"));
    if (lacks(QStringLiteral("M1"))
        && addColumns(dunos, QStringLiteral("ADD M1 INTEGER, ADD M2 INTEGER, ADD M10 INTEGER, ADD M20 INTEGER"),
                      QStringLiteral("Pogreška prilikom nadogradnje baze - 27.7.2014 upd DUNOS!"))) {
        fb::WriteScope scope(writes);
        // M1 and M2 span all intervals of the day; M10 and M20 only those with TAKT other than 0.
        // With 0 to 360 at TAKT 0, 360 to 600 at TAKT 2 and 600 to 1440 at TAKT 0, they become 0,
        // 1440, 360 and 600. A day with no matching interval gets NULL, since MIN and MAX of no
        // rows are NULL.
        exec(QStringLiteral(
            "UPDATE DUNOS A1\n"
            "    SET A1.M1=(select min(satiunos.tod) from satiunos where satiunos.iddunos=a1.idd),\n"
            "     A1.M2=(select max(satiunos.tdo) from satiunos where satiunos.iddunos=a1.idd),\n"
            "     A1.M10=(select min(satiunos.tod) from satiunos where satiunos.iddunos=a1.idd and satiunos.takt<>0),\n"
            "     A1.M20=(select max(satiunos.tdo) from satiunos where satiunos.iddunos=a1.idd and satiunos.takt<>0)"));
        scope.commit();
    }

    // 20: days and intervals outside the rules' scope.
    if (lacks(QStringLiteral("O"))) {
        // The test still uses the columns fetched for step 19. That step adds M1 to M20 but not O,
        // so the older list gives the right answer.
        guarded(QStringLiteral("Pogreška prilikom nadogradnje baze - 20.3.2016 upd DUNOS!"),
                [&](fb::WriteScope &scope) {
                    // One scope covers the four tables, so DUNOS having O means the other three
                    // have it too. Step 21 relies on this when it reads O of SATIUNOS.
                    for (const char *table : {"DUNOS", "ORGDUNOS", "SATIUNOS", "ORGSATIUNOS"})
                        exec(alterTable(QString::fromLatin1(table), QStringLiteral("ADD O SMALLINT")));
                    // The indexes below are on O, so the new columns are committed before them.
                    scope.commitRetaining();
                    exec(QStringLiteral("CREATE INDEX SU2016_1 ON SATIUNOS (O)"));
                    exec(QStringLiteral("CREATE INDEX DU2016_1 ON DUNOS (O)"));
                });
    }

    // 21: first and last working minute outside the scope.
    fetch(QStringLiteral("DUNOS"));
    if (lacks(QStringLiteral("M100"))
        && addColumns(dunos, QStringLiteral("ADD M100 INTEGER, ADD M200 INTEGER"),
                      QStringLiteral("Pogreška prilikom nadogradnje baze - 30.3.2016 upd DUNOS!"))) {
        fb::WriteScope scope(writes);
        // Like M10 and M20 but narrowed to intervals with O equal to 1. Where step 20 has added O
        // in this same run, O is still NULL in the existing intervals; the comparison then holds
        // for none of them and M100 and M200 come out NULL.
        exec(QStringLiteral("UPDATE DUNOS A1\n"
                            "    SET A1.M100=(select min(satiunos.tod) from satiunos where satiunos.iddunos=a1.idd and "
                            "satiunos.takt<>0 and satiunos.o=1),\n"
                            "     A1.M200=(select max(satiunos.tdo) from satiunos where satiunos.iddunos=a1.idd and "
                            "satiunos.takt<>0 and satiunos.o=1)"));
        scope.commit();
    }

    // 22, 23: places at the start and end of a day; special days.
    fetch(QStringLiteral("DUNOS"));
    // One fetch serves this test and the one for SPEC, as neither step adds the column the other
    // asks for.
    if (lacks(QStringLiteral("LIN")))
        addColumns(dunos,
                   QStringLiteral("ADD LIN TIMESTAMP, ADD LOUT TIMESTAMP, ADD MJIN INTEGER, ADD MJOUT INTEGER, "
                                  "ADD MJINS VARCHAR(60), ADD MJOUTS VARCHAR(60)"),
                   QStringLiteral("Pogreška prilikom nadogradnje baze - 17.4.2016 upd LIN LOUT!"));
    if (lacks(QStringLiteral("SPEC")))
        addColumns(dunos, QStringLiteral("ADD SPEC INTEGER"),
                   QStringLiteral("Pogreška prilikom nadogradnje baze - 23.4.2016 upd SPEC!"));

    // 24, 25: given names and surname apart; who may sign attestations.
    fetch(QStringLiteral("DJELATNICI"));
    // Remembers whether VIME and VPRE exist: they were there at the start, or the step below has
    // added them. It stays false if adding them failed, and the last step then leaves the names
    // alone.
    bool namesApart = !lacks(QStringLiteral("VIME"));
    if (!namesApart
        && addColumns({QStringLiteral("DJELATNICI")}, QStringLiteral("ADD VIME VARCHAR(60), ADD VPRE VARCHAR(60)"),
                      QStringLiteral("Pogreška prilikom nadogradnje baze - 5.12.2014 upd DJELATNICI!"))) {
        namesApart = true;
        // Without a WHERE, as the new columns are empty for every employee. The filtered call at
        // the end of the run covers later starts.
        splitEmployeeNames(QStringLiteral("SELECT IDDJ,IMEPREZIME FROM DJELATNICI"));
    }
    if (lacks(QStringLiteral("POT"))) {
        guarded(QStringLiteral("Pogreška prilikom nadogradnje baze - 22.4.2016 upd DJELATNICI!"),
                [&](fb::WriteScope &scope) {
                    exec(alterTable(QStringLiteral("DJELATNICI"), QStringLiteral("ADD POT SMALLINT")));
                    // Makes POT usable for the index and the UPDATE that follow.
                    scope.commitRetaining();
                    exec(QStringLiteral("CREATE INDEX DJ2016_1 ON DJELATNICI (VOZAC)"));
                    exec(QStringLiteral("CREATE INDEX DJ2016_2 ON DJELATNICI (POT)"));
                    scope.commitRetaining();
                    // CONTAINING ignores case, so a post written "Vozač" or "VOZAČ" is left out,
                    // while "Direktor" gets POT 1. A NULL post makes the condition unknown, so
                    // that employee's POT stays NULL.
                    exec(QStringLiteral("UPDATE DJELATNICI SET POT=1 WHERE (NOT RADNOMJESTO CONTAINING ('VOZA'))"));
                });
    }

    // 26: attestation names as written, and the driver's name given names first.
    fetch(QStringLiteral("AKTPOTVRDA"));
    // PRE1 is also the mark that the names have been turned round. fillAttestationNames must not
    // run twice on the same rows: a second pass would move the first word to the end again and
    // spoil names already in the new order.
    if (lacks(QStringLiteral("PRE1"))
        && addColumns({QStringLiteral("AKTPOTVRDA")}, QStringLiteral("ADD PRE1 VARCHAR(80), ADD PRE2 VARCHAR(80)"),
                      QStringLiteral("Pogreška prilikom nadogradnje baze - 5.12.2014 upd AKTPOTVRDA!")))
        fillAttestationNames();

    // 27 to 29: company details.
    fetch(QStringLiteral("GRUPE"));
    if (lacks(QStringLiteral("POSTA")))
        addColumns({QStringLiteral("GRUPE")},
                   QStringLiteral("ADD DRZAVA2 VARCHAR(80), ADD TEL VARCHAR(80), ADD FAKS VARCHAR(40), "
                                  "ADD MAIL VARCHAR(100), ADD POSTA VARCHAR(10), ADD GRAD VARCHAR(40), "
                                  "ADD MJESTOBR VARCHAR(40), ADD MJESTOPOT VARCHAR(40), ADD ODGID INTEGER, "
                                  "ADD ODGF VARCHAR(60)"),
                   QStringLiteral("Pogreška prilikom nadogradnje baze - 4.6.2014 upd GRUPE!"));
    if (lacks(QStringLiteral("TTIP")))
        addColumns({QStringLiteral("GRUPE")}, QStringLiteral("ADD TTIP SMALLINT"),
                   QStringLiteral("Pogreška prilikom nadogradnje baze - 29.1.2016 upd GRUPE!"));
    // As with O, the column is committed before the indexes, one of which is on it.
    if (lacks(QStringLiteral("KARTICA"))) {
        guarded(QStringLiteral("Pogreška prilikom nadogradnje baze - 30.3.2016 upd GRUPE!"),
                [&](fb::WriteScope &scope) {
                    exec(alterTable(QStringLiteral("GRUPE"), QStringLiteral("ADD KARTICA VARCHAR(20)")));
                    scope.commitRetaining();
                    exec(QStringLiteral("CREATE INDEX GR_1 ON GRUPE (NAZIV)"));
                    exec(QStringLiteral("CREATE INDEX GR_2 ON GRUPE (OIB)"));
                    exec(QStringLiteral("CREATE INDEX GR_3 ON GRUPE (KARTICA)"));
                });
    }

    // 30 to 32.
    fetch(QStringLiteral("KAZNADEF"));
    // True for a table that kaznadefScript has just made as well, since the script leaves NE out.
    if (lacks(QStringLiteral("NE")))
        addColumns({QStringLiteral("KAZNADEF")}, QStringLiteral("ADD NE SMALLINT"),
                   QStringLiteral("Pogreška prilikom nadogradnje baze - 29.1.2016 upd KAZNADEF!"));
    fetch(QStringLiteral("IKAZNA"));
    // Concerns older tables only: ikaznaScript already creates RBR, DAT and VRI.
    if (lacks(QStringLiteral("RBR")))
        addColumns({QStringLiteral("IKAZNA")}, QStringLiteral("ADD RBR INTEGER, ADD DAT TIMESTAMP, ADD VRI TIMESTAMP"),
                   QStringLiteral("Pogreška prilikom nadogradnje baze - 29.1.2016 upd IKAZNA!"));
    fetch(QStringLiteral("UNOS"));
    if (lacks(QStringLiteral("IDI")))
        addColumns({QStringLiteral("UNOS")}, QStringLiteral("ADD IDI INTEGER"),
                   QStringLiteral("Pogreška prilikom nadogradnje baze - 19.2.2016 upd UNOS!"));

    // The inspectors' tax number and contact, which the inspection windows' lists read; databases made before
    // them lack both.
    fetch(QStringLiteral("INSPEKTOR"));
    // A database may have one of the two and not the other, and adding a column that exists would
    // fail the whole statement. So the clauses are collected one by one; the outer test makes sure
    // that at least one is there.
    if (lacks(QStringLiteral("OIB")) || lacks(QStringLiteral("KONTAKT"))) {
        QStringList additions;
        if (lacks(QStringLiteral("OIB")))
            additions << QStringLiteral("ADD OIB VARCHAR(40)");
        if (lacks(QStringLiteral("KONTAKT")))
            additions << QStringLiteral("ADD KONTAKT VARCHAR(200)");
        addColumns({QStringLiteral("INSPEKTOR")}, additions.join(QStringLiteral(", ")),
                   QStringLiteral("Pogreška prilikom nadogradnje baze - upd INSPEKTOR!"));
    }

    // The copies of a day are found by its id (the hand-entry rewrite below and the copies' readers); without this
    // index every copied interval read all copied days of its entry.
    guarded(QStringLiteral("Pogreška prilikom nadogradnje baze - indeks IDD u ORGDUNOS!"), [&](fb::WriteScope &) {
        if (!hasIndex(QStringLiteral("ORGDUNOS_IDD")))
            exec(QStringLiteral("CREATE INDEX ORGDUNOS_IDD ON ORGDUNOS (IDD)"));
    });

    // Has to come after step 4, because one of its indexes is on SATIUNOS.IDVOZAC, which that step
    // adds to older databases.
    buildPeriodIndexes();

    // How many record keys had been given when the index statistics were last computed (indexStatistics.h).
    guarded(QStringLiteral("Pogreška prilikom nadogradnje baze - statistika indeksa!"), [&](fb::WriteScope &) {
        // The name comes from the same constant as the rest of the statistics code, so the check
        // and the statement below it cannot drift apart.
        if (!hasGenerator(QLatin1String(kStatisticsKeysGenerator)))
            exec(QStringLiteral("CREATE SEQUENCE ") + QLatin1String(kStatisticsKeysGenerator));
    });

    // Card intervals entered by hand on the tachograph (card out) were stored with the crew bit (SCP 3, or 7 with
    // the slot the card left): they get the hand-entry flag (9) once; a card-out interval keeps no slot (5 becomes 1),
    // as the import now writes them. The generator marks the rewrite done, so a
    // crew mark a user sets later in the card-day review is never taken for one. Only rows the import wrote (they
    // carry its zone) are rewritten; the program's own entries keep SCP 3.
    fetch(QStringLiteral("SATIUNOS"));
    // The rewrite filters on GMT. If step 2 could not add that column, the statement could not
    // run, so the part is left for a start that finds the column and no marking generator.
    if (!lacks(QStringLiteral("GMT"))) {
        guarded(QStringLiteral("Pogreška prilikom nadogradnje baze - ručni unosi na tahografu!"), [&](fb::WriteScope
                                                                                                          &) {
            // Leaves only the body; guarded still commits its empty scope and the run goes on.
            if (hasGenerator(QStringLiteral("GEN_SCP_RUCNO")))
                return;
            // Turns 3 and 7 into 9, and 5 into 1. The subquery goes from the interval's day to its
            // entry and accepts only entries with TIP 1 and PODTIP 1, so intervals of other
            // entries keep their value. Neither 9 nor 1 is among the values searched for, so a
            // rewritten row does not match again.
            exec(QStringLiteral(
                "UPDATE SATIUNOS S SET S.SCP=IIF(S.SCP=5,1,9) WHERE S.SCP IN (3,5,7) AND S.GMT IS NOT NULL AND EXISTS "
                "(SELECT 1 FROM DUNOS D JOIN UNOS U ON U.IDUNOS=D.IDUNOS WHERE D.IDD=S.IDDUNOS "
                "AND U.TIP=1 AND U.PODTIP=1)"));
            // The same mapping for the copies, found through ORGDUNOS. There is no test of GMT,
            // because step 2 does not add that column to ORGSATIUNOS; the kind of entry alone
            // decides here.
            exec(QStringLiteral("UPDATE ORGSATIUNOS S SET S.SCP=IIF(S.SCP=5,1,9) WHERE S.SCP IN (3,5,7) AND EXISTS "
                                "(SELECT 1 FROM ORGDUNOS D JOIN UNOS U ON U.IDUNOS=D.IDUNOS WHERE D.IDD=S.IDDUNOS "
                                "AND U.TIP=1 AND U.PODTIP=1)"));
            // Made last: a failed rewrite leaves no mark and runs again at the next start.
            exec(QStringLiteral("CREATE SEQUENCE GEN_SCP_RUCNO"));
        });
    }

    // 33: employees whose names are not split yet (also those entered since). Without the columns (step 24 failed
    // and said so) there is nothing to split.
    if (namesApart)
        splitEmployeeNames(QStringLiteral("SELECT IDDJ,IMEPREZIME FROM DJELATNICI "
                                          "WHERE (VIME='') OR (VIME IS NULL) OR (VPRE='') OR (VPRE IS NULL)"));
}

// One driver's records of a period are found from the driver and the period: the days of an entry by their date,
// the intervals of a driver or a vehicle by their moment. Without them a read of a month walked every day of the
// driver's entries, and the vehicle usage every vehicle's intervals.
//
// On an office's records they take a while. They are built in a transaction that reserves both tables for
// protected write, so that no write of another program can come between the index and its rows. Another program's
// write that holds them (an import, a save, not committed yet) is not waited for, as it may last: the program
// starts without the indexes, says so, and builds them at a later start.
void Upgrader::buildPeriodIndexes()
{
    // Index name, then the table with its key columns just as they follow ON. The names serve both
    // the look-up in the system tables and the CREATE INDEX, so they are in upper case.
    static const std::pair<const char *, const char *> kIndexes[] = {
        {"DUNOS_IDUNOS_DATUM", "DUNOS (IDUNOS, DATUM)"},
        {"SATIUNOS_IDVOZAC_DT1", "SATIUNOS (IDVOZAC, DT1)"},
        {"SATIUNOS_IDVOZILO_DT1", "SATIUNOS (IDVOZILO, DT1)"},
    };
    const QString failed = QStringLiteral("Pogreška prilikom nadogradnje baze - indeksi razdoblja!");
    // Collected in a short transaction that ends before any table is reserved. When nothing is
    // missing the method returns without holding up other programs, which is the normal case at
    // later starts.
    QStringList missing;
    {
        fb::WriteScope scope(writes);
        for (const auto &index : kIndexes) {
            if (!hasIndex(QLatin1String(index.first)))
                missing << QLatin1String(index.first);
        }
        scope.commit();
    }
    if (missing.isEmpty())
        return;

    // A transaction of its own, so that the reservation applies to the index build alone and not
    // to the steps that work in writes.
    fb::Transaction building(m.DB);
    // Set before the scope below, because Firebird takes table reservations as part of starting a
    // transaction.
    building.setWriteReservations({QStringLiteral("DUNOS"), QStringLiteral("SATIUNOS")});
    fb::Statement statement(m.DB, building);
    // Tells a conflict over the reservation, where nothing was begun and the build can wait for a
    // later start, from an error while the indexes are being made, which is shown as a failure.
    bool reserved = false;
    try {
        fb::WriteScope scope(building);
        // Reached only if the scope could start the transaction, that is, with both tables
        // reserved. The notice comes after it, so the user is not told of a build that is then
        // postponed.
        reserved = true;
        note(UpgradeNotice::BuildingIndexes);
        for (const auto &[name, keys] : kIndexes) {
            // Skips indexes that exist already, for example those kept from an earlier build that
            // stopped halfway; creating one again would be an error.
            if (!missing.contains(QLatin1String(name)))
                continue;
            // For the first entry this gives "CREATE INDEX DUNOS_IDUNOS_DATUM ON DUNOS (IDUNOS,
            // DATUM)".
            statement.setSql(QStringLiteral("CREATE INDEX %1 ON %2").arg(QLatin1String(name), QLatin1String(keys)));
            statement.execute();
            statement.close();
            // Built at the commit; one kept even when a later one fails.
            scope.commitRetaining();
        }
        scope.commit();
    } catch (const fb::Error &error) {
        // As in guarded: a lost connection or a full disk ends the upgrade and is told once by
        // UpgradeSchema.
        if (error.trouble() != fb::Trouble::None)
            throw;
        // Another program holding either table can be reported under either code, so both count as
        // "busy now". The return is a normal end: the run goes on with its remaining steps, and
        // the next start finds the indexes missing and tries again.
        if (!reserved && (error.gdsCode() == isc_lock_conflict || error.gdsCode() == isc_deadlock)) {
            qWarning().noquote() << "indexes of the period postponed:" << error.engineMessage();
            note(UpgradeNotice::IndexesPostponed);
            return;
        }
        ui::showMessage(failed);
    } catch (const std::exception &) {
        ui::showMessage(failed);
    }
}

// Fills each list only while it is empty, the countries first because the places look up their
// country's ID. A user who has entered or kept even one row gets no seeds in that list.
void Upgrader::seedCountriesAndPlaces()
{
    // Reads the names afresh: the list in tables was taken before placesScript ran and would not
    // show what it made. If that script failed, there is nothing to fill and the method returns.
    const QStringList present = m.DB.tableNames();
    if (!present.contains(QStringLiteral("DEFSTATE")) || !present.contains(QStringLiteral("DEFPLACE")))
        return;

    if (rowCount(QStringLiteral("DEFSTATE")) == 0) {
        fb::WriteScope scope(writes);
        sql.close();
        // ID is left out, so the trigger made by placesScript draws it from the generator.
        sql.setSql(QStringLiteral("INSERT INTO DEFSTATE (NAZIV,NAME,CCODE,TAHOCCID,AKT,DEL) "
                                  "VALUES (:N,:NE,:CC,:TID,:AKT,0)"));
        // The loop number is the country code stored in TAHOCCID. Codes without a name are
        // skipped, not closed up, so the codes after a gap keep their own number.
        for (int code = 0; code < kNationCount; ++code) {
            const QString name = NationNameHr(code);
            if (name.trimmed().isEmpty())
                continue;
            sql.param(QStringLiteral("N")).setString(name);
            sql.param(QStringLiteral("NE")).setString(NationNameEn(code));
            sql.param(QStringLiteral("CC")).setString(NationCode(code));
            sql.param(QStringLiteral("TID")).setInteger(code);
            // Codes 1 to 55 start as active; 0 and those from 56 up are stored with AKT 0.
            sql.param(QStringLiteral("AKT")).setInteger(code >= 1 && code <= 55 ? 1 : 0);
            sql.execute();
            sql.close();
        }
        // One commit for the whole list: a failure partway leaves DEFSTATE empty, and the empty
        // table is what makes a later start write it again.
        scope.commit();
    }

    if (rowCount(QStringLiteral("DEFPLACE")) == 0) {
        fb::WriteScope scope(writes);
        sql.close();
        // The sign is used twice, as the stored CCODE and as the key to the country's ID. FIRST 1
        // keeps the subquery to one row where several countries share a sign; with no match CCID
        // is NULL and the place is still inserted.
        sql.setSql(QStringLiteral("INSERT INTO DEFPLACE (NAZIV,GCOUNTRY,CCODE,CCID,GLATLONG,GLAT,GLONG,GPOST, AKT,DEL) "
                                  "VALUES (:NAZIV,:C,:CC,(SELECT FIRST 1 ID FROM DEFSTATE WHERE "
                                  "CCODE=:CC),:LATLONG,:LAT,:LONG,:POSTA,:AKT,0)"));
        for (const SeedPlace &place : kSeedPlaces) {
            // "46.305746,16.3366066" gives section 0 as the latitude and section 1 as the
            // longitude. QString::toFloat reads the decimal point the same way whatever the
            // system's language. GLATLONG keeps the full text, while the two numbers are rounded
            // by the float.
            const QString latLong = QString::fromUtf8(place.latLong);
            // The coordinates go in as single-precision values.
            const float latitude = latLong.section(QLatin1Char(','), 0, 0).toFloat();
            const float longitude = latLong.section(QLatin1Char(','), 1, 1).toFloat();
            sql.param(QStringLiteral("NAZIV")).setString(QString::fromUtf8(place.name));
            sql.param(QStringLiteral("C")).setString(QString::fromUtf8(place.country));
            sql.param(QStringLiteral("CC")).setString(QString::fromUtf8(place.sign));
            sql.param(QStringLiteral("LATLONG")).setString(latLong);
            sql.param(QStringLiteral("LAT")).setDouble(latitude);
            sql.param(QStringLiteral("LONG")).setDouble(longitude);
            sql.param(QStringLiteral("POSTA")).setString(QString::fromUtf8(place.postcode));
            sql.param(QStringLiteral("AKT")).setInteger(1);
            sql.execute();
            sql.close();
        }
        scope.commit();
    }
}

// The query has to return the employee's id first and the full name second, as the columns are
// read by position. It is called with all employees when the columns are new, and with the unsplit
// ones at the end of a run.
void Upgrader::splitEmployeeNames(const QString &select)
{
    fb::WriteScope scope(writes);
    sql.close();
    sql.setSql(select);
    // All rows are read into memory before the first update, because the same statement then gets
    // the UPDATE text and cannot keep the query open.
    QList<QPair<QString, QString>> rows;
    for (sql.execute(); !sql.eof(); sql.next())
        rows.append({sql.field(0).asString(), sql.field(1).asString()});
    sql.close();

    sql.setSql(QStringLiteral("UPDATE DJELATNICI SET VIME=:VIME,VPRE=:VPRE WHERE IDDJ=:ID"));
    for (const auto &[idText, fullName] : rows) {
        // An id that does not read as a number, such as an empty one, names no row to update and
        // is passed over.
        bool isNumber = false;
        const int id = idText.toInt(&isNumber);
        if (!isNumber)
            continue;
        // Surname first, then the given names. Cut to the columns so one long name cannot stop every start.
        const QString surname = GetDelimitedField(fullName, QStringLiteral(" "), 1);
        // What follows the first word, without the blank between them. "Prezime Ime Drugo" gives
        // the surname "Prezime" and the given names "Ime Drugo"; a single word gives empty given
        // names.
        const QString givenNames = fullName.mid(surname.length()).trimmed();
        sql.param(QStringLiteral("VIME")).setString(givenNames.left(60));
        sql.param(QStringLiteral("VPRE")).setString(surname.trimmed().left(60));
        sql.param(QStringLiteral("ID")).setInteger(id);
        sql.execute();
        sql.close();
    }
    scope.commit();
}

// Keeps both names as they were written in PRE1 and PRE2, then turns IME2 round so that its first
// word comes last. IME1 is left as it is.
void Upgrader::fillAttestationNames()
{
    fb::WriteScope scope(writes);
    // Has to come before the loop, which overwrites IME2; afterwards the written form could no
    // longer be copied.
    exec(QStringLiteral("UPDATE AKTPOTVRDA SET PRE1=IME1, PRE2=IME2 WHERE IDP>0"));
    sql.setSql(QStringLiteral("SELECT IDP,IME1,IME2 FROM AKTPOTVRDA"));
    // Read completely before the update for the same reason as in splitEmployeeNames: one
    // statement serves both. Only IDP and IME2 are kept, so the field taken for the name is number
    // 2.
    QList<QPair<int, QString>> rows;
    for (sql.execute(); !sql.eof(); sql.next())
        rows.append({sql.field(0).asInteger(), sql.field(2).asString()});
    sql.close();

    sql.setSql(QStringLiteral("UPDATE AKTPOTVRDA SET IME2=:VIME WHERE IDP=:ID"));
    for (const auto &[id, name] : rows) {
        // Surname first becomes surname last.
        const QString firstWord = GetDelimitedField(name, QStringLiteral(" "), 1);
        // For "Prezime Ime Drugo" the rest is " Ime Drugo", a blank and "Prezime" are added, and
        // trimming gives "Ime Drugo Prezime". A single word comes back unchanged, as its rest is
        // empty. The result is cut to 80 characters.
        const QString reordered = (name.mid(firstWord.length()) + QLatin1Char(' ') + firstWord).trimmed().left(80);
        sql.param(QStringLiteral("VIME")).setString(reordered);
        sql.param(QStringLiteral("ID")).setInteger(id);
        sql.execute();
        sql.close();
    }
    scope.commit();
}

} // namespace

// Gives the text for a notice, and an empty string for Done, which has nothing to say. The switch
// has no default branch, so a new notice without a case would also come out empty.
QString UpgradeNoticeText(UpgradeNotice notice)
{
    switch (notice) {
    case UpgradeNotice::BuildingIndexes:
        return QStringLiteral("Nadogradnja baze: izrada indeksa evidencije (jednom, na velikoj bazi može potrajati "
                              "nekoliko minuta)…");
    case UpgradeNotice::WaitingForAnother:
        return QStringLiteral("Baza se nadograđuje u drugom programu; čeka se da završi…");
    case UpgradeNotice::IndexesPostponed:
        return QStringLiteral("Indeksi evidencije nisu izrađeni jer drugi program upravo upisuje u evidenciju; "
                              "izradit će se pri sljedećem pokretanju programa.");
    case UpgradeNotice::Done:
        break;
    }
    return QString();
}

// True means that the run reached its end, not that every step succeeded: a step that failed in
// guarded has shown its message and does not change the result. False means that the turn was not
// obtained or an error ended the upgrade.
bool UpgradeSchema(TDataModule1 &module, const UpgradeNote &note)
{
    // An empty note is replaced by one that does nothing, so it can be called without tests
    // everywhere below. It lives to the end of the function, as the Upgrader keeps only a
    // reference to it.
    const UpgradeNote said = note ? note : UpgradeNote([](UpgradeNotice) {});
    bool completed = true;
    try {
        UpgradeTurn turn(module.DB);
        if (turn.take(kUpgradeWaitMs, [&] { said(UpgradeNotice::WaitingForAnother); })) {
            // A temporary: its transactions and statements are gone at the end of this line,
            // before the index statistics are computed.
            Upgrader(module, said).run();
            // Computed once, in the turn, so the programs after it find them current.
            KeepIndexStatisticsCurrent(module.DB);
        } else {
            ui::showMessage(kTurnNotFree);
            completed = false;
        }
    } catch (const fb::Error &error) {
        // The failed part's write scope has rolled it back, so no later commit of the program can carry it.
        ui::showMessage(error.trouble() != fb::Trouble::None ? error.message() : kFailed);
        completed = false;
    } catch (const std::exception &) {
        ui::showMessage(kFailed);
        completed = false;
    }
    // Sent after success, failure and a turn not obtained alike, so whoever shows the notices can
    // take the last one away.
    said(UpgradeNotice::Done);
    // When the upgrade did not complete, the call inside the turn was not reached or did not
    // finish, so the statistics are looked after here without the turn.
    if (!completed)
        KeepIndexStatisticsCurrent(module.DB);
    return completed;
}
