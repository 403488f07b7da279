/*
  Base database of dravex: the tables, generators and stored procedures that exist before the program first
  connects. Everything else (audit log, fines, countries and places, fleet records, the newer columns and their
  indexes) is added by the schema upgrade that runs at every start. Run against an empty dialect 3 database with
  default character set NONE (texts are stored as Windows-1250 bytes), e.g.
      isql-fb -q -user SYSDBA -i base-schema.sql /path/DRAVEX.FDB

  Choices made here:
  - Day columns that are read back as day numbers (DJELATNICI.DATROD and ZAPOD in the pick lists, the dates of
    AKTPOTVRDA and INSPEKCIJA) are nullable DATE, which the program's row reader turns into day numbers. Columns
    that hold a moment, or a day that readers cast with CAST(... AS DATE) (DUNOS.DATUM), are TIMESTAMP.
  - Texts are generous VARCHARs: every edit of the program fits, notes take up to 4000 characters. Names that the
    upgrade copies into its 80-character columns (AKTPOTVRDA.IME1, IME2) are VARCHAR(80) so the copy always fits.
  - Kilometres, litres and masses are NUMERIC(15,3).
  - Every table with a key has it as its primary key; foreign ids that the program filters or joins on are indexed.
    The upgrade adds its own indexes (DUNOS.IDVOZILO, SATIUNOS.IDVOZAC, KVOZILO.IDUNOS, ...), so they are not here.
  - UNOS.DV, AKTPOTVRDA.DATVRI and INSPEKCIJA.DV take the insertion time when a row is inserted without them;
    AKTPOTVRDA.IDP takes a new key from GEN_AKTPOTVRDA_ID.
  - DUNOS.N1, N2, DNOD, DNDO are added by the upgrade, so the two stored procedures reach them through
    EXECUTE STATEMENT: they compile on the base database and work once it is upgraded.
  - The procedures' date filters: a range given by its start alone (D2 or D4 NULL) is that one day, where a
    NULL end would match nothing. Their first and last minutes (M1, M2, M01, M02) come from the intervals of
    the day rows that pass the filters, the same rows the sums count.
*/

/* Generators of the base tables' keys; the writers read them before they insert. */
CREATE GENERATOR GEN_UNOS_ID;
CREATE GENERATOR GEN_DUNOS_ID;
CREATE GENERATOR GEN_DJELATNICI_ID;
CREATE GENERATOR GEN_VOZILO_ID;
CREATE GENERATOR GEN_GRUPE_ID;
CREATE GENERATOR GEN_INSPEKCIJA;
CREATE GENERATOR GEN_MODINSPEKCIJA;
CREATE GENERATOR GEN_IVOZAC;
/* Attestations are inserted without a key: their trigger takes it from here. */
CREATE GENERATOR GEN_AKTPOTVRDA_ID;

/* Entries: one per card import, chart sheet or manual entry. */
CREATE TABLE UNOS (
    IDUNOS      INTEGER NOT NULL,
    IDVOZAC     INTEGER,
    TIP         SMALLINT,
    PODTIP      SMALLINT,
    FNAME       VARCHAR(255),
    GMT         INTEGER,
    NOD         INTEGER,
    NDO         INTEGER,
    DV          TIMESTAMP DEFAULT 'NOW',
    CONSTRAINT PK_UNOS PRIMARY KEY (IDUNOS)
);
CREATE INDEX UNOS_IDVOZAC ON UNOS (IDVOZAC);
CREATE INDEX UNOS_DV ON UNOS (DV);

/* Days of an entry. */
CREATE TABLE DUNOS (
    IDD         INTEGER NOT NULL,
    IDUNOS      INTEGER,
    DATUM       TIMESTAMP,
    KM1         NUMERIC(15,3),
    KM2         NUMERIC(15,3),
    DKM         NUMERIC(15,3),
    IDVOZILO    INTEGER,
    S1          INTEGER,
    S2          INTEGER,
    S3          INTEGER,
    S4          INTEGER,
    S5          INTEGER,
    S6          INTEGER,
    OS1         INTEGER,
    OS2         INTEGER,
    OS3         INTEGER,
    OS4         INTEGER,
    OS5         INTEGER,
    OS6         INTEGER,
    NAP         VARCHAR(4000),
    CONSTRAINT PK_DUNOS PRIMARY KEY (IDD)
);
CREATE INDEX DUNOS_IDUNOS ON DUNOS (IDUNOS);
CREATE INDEX DUNOS_DATUM ON DUNOS (DATUM);

/* Activity intervals of a day; rewritten as a whole, so no key. */
CREATE TABLE SATIUNOS (
    IDDUNOS     INTEGER,
    TOD         INTEGER,
    TDO         INTEGER,
    TAKT        INTEGER,
    KM          NUMERIC(15,3),
    LIT         NUMERIC(15,3),
    IDVOZILO    INTEGER,
    SCP         INTEGER,
    DT1         TIMESTAMP,
    DT2         TIMESTAMP
);
CREATE INDEX SATIUNOS_IDDUNOS ON SATIUNOS (IDDUNOS);

/* Vehicles used in a card import. */
CREATE TABLE KVOZILO (
    IDUNOS      INTEGER,
    REG         VARCHAR(40),
    KM1         INTEGER,
    KM2         INTEGER,
    DKM         NUMERIC(15,3),
    DT1         TIMESTAMP,
    DT2         TIMESTAMP,
    IDDJ        INTEGER,
    IDV         INTEGER
);
CREATE INDEX KVOZILO_IDDJ ON KVOZILO (IDDJ);
CREATE INDEX KVOZILO_IDV ON KVOZILO (IDV);

/* Copies of a card import's days and intervals as first stored. */
CREATE TABLE ORGDUNOS (
    IDD         INTEGER,
    IDUNOS      INTEGER,
    DATUM       TIMESTAMP,
    KM1         NUMERIC(15,3),
    KM2         NUMERIC(15,3),
    DKM         NUMERIC(15,3),
    IDVOZILO    INTEGER,
    S1          INTEGER,
    S2          INTEGER,
    S3          INTEGER,
    S4          INTEGER,
    S5          INTEGER,
    S6          INTEGER
);
CREATE INDEX ORGDUNOS_IDUNOS ON ORGDUNOS (IDUNOS);

CREATE TABLE ORGSATIUNOS (
    IDDUNOS     INTEGER,
    TOD         INTEGER,
    TDO         INTEGER,
    TAKT        INTEGER,
    KM          NUMERIC(15,3),
    LIT         NUMERIC(15,3),
    IDVOZILO    INTEGER,
    SCP         INTEGER,
    DT1         TIMESTAMP,
    DT2         TIMESTAMP
);
CREATE INDEX ORGSATIUNOS_IDDUNOS ON ORGSATIUNOS (IDDUNOS);

/* Employees. DATROD and ZAPOD are days (DATE): the pick lists read them as day numbers. */
CREATE TABLE DJELATNICI (
    IDDJ        INTEGER NOT NULL,
    IMEPREZIME  VARCHAR(100),
    ZVANJE      VARCHAR(100),
    RADNOMJESTO VARCHAR(100),
    NAPOMENA    VARCHAR(4000),
    OSOBNA      VARCHAR(40),
    ADRESA      VARCHAR(200),
    KONTAKT     VARCHAR(200),
    TIPS        VARCHAR(100),
    VOZACKA     VARCHAR(40),
    VOZACKAIZD  VARCHAR(100),
    PUTOVNICA   VARCHAR(40),
    OIB         VARCHAR(40),
    KARTICA     VARCHAR(40),
    KARTICAIZD  VARCHAR(100),
    MBR         VARCHAR(40),
    VOZAC       INTEGER,
    AKTIVNOALL  INTEGER,
    TIP         INTEGER,
    ZAP         INTEGER,
    ZAPOD       DATE,
    DATROD      DATE,
    CONSTRAINT PK_DJELATNICI PRIMARY KEY (IDDJ)
);
CREATE INDEX DJELATNICI_IMEPREZIME ON DJELATNICI (IMEPREZIME);

/* Vehicles. */
CREATE TABLE VOZILO (
    IDVOZ       INTEGER NOT NULL,
    MARKAITIP   VARCHAR(100),
    OZNAKA      VARCHAR(40),
    NAPOMENA    VARCHAR(4000),
    GARBR       VARCHAR(40),
    BRSASIJE    VARCHAR(60),
    MASA        NUMERIC(15,3),
    NOSIVOST    NUMERIC(15,3),
    UKUPNAMASA  NUMERIC(15,3),
    VRSTA       INTEGER,
    BRSJED      INTEGER,
    GODPRO      INTEGER,
    GODPREG     INTEGER,
    AKTIVNOALL  INTEGER,
    DRZAVA      INTEGER,
    CONSTRAINT PK_VOZILO PRIMARY KEY (IDVOZ)
);
CREATE INDEX VOZILO_OZNAKA ON VOZILO (OZNAKA);

/* Companies. */
CREATE TABLE GRUPE (
    IDGR        INTEGER NOT NULL,
    NAZIV       VARCHAR(100),
    OPIS        VARCHAR(4000),
    ADRESA      VARCHAR(200),
    KONTAKT     VARCHAR(200),
    MBR         VARCHAR(40),
    OIB         VARCHAR(40),
    ZIRO        VARCHAR(60),
    DEVIZNI     VARCHAR(60),
    SIFRA       VARCHAR(40),
    CONSTRAINT PK_GRUPE PRIMARY KEY (IDGR)
);

/* Company-driver links. */
CREATE TABLE GRVOZACI (
    IDGR        INTEGER,
    IDVOZAC     INTEGER
);
CREATE INDEX GRVOZACI_IDGR ON GRVOZACI (IDGR);
CREATE INDEX GRVOZACI_IDVOZAC ON GRVOZACI (IDVOZAC);

/* Attestations of activities. */
CREATE TABLE AKTPOTVRDA (
    IDP         INTEGER NOT NULL,
    IDDJ        INTEGER,
    IDVOZ       INTEGER,
    MODEL       INTEGER,
    TIP         INTEGER,
    NAZIV       VARCHAR(200),
    ULICA       VARCHAR(200),
    DRZAVA      VARCHAR(100),
    TEL         VARCHAR(100),
    FAKS        VARCHAR(100),
    MAIL        VARCHAR(100),
    IME1        VARCHAR(80),
    FUNKCIJA    VARCHAR(100),
    IME2        VARCHAR(80),
    BROJEVI     VARCHAR(200),
    MJESTO      VARCHAR(100),
    DROD        DATE,
    DZAP        DATE,
    DATUM       DATE,
    RAZOD       TIMESTAMP,
    RAZDO       TIMESTAMP,
    DATVRI      TIMESTAMP DEFAULT 'NOW',
    CONSTRAINT PK_AKTPOTVRDA PRIMARY KEY (IDP)
);
CREATE INDEX AKTPOTVRDA_IDDJ ON AKTPOTVRDA (IDDJ);
CREATE INDEX AKTPOTVRDA_IDVOZ ON AKTPOTVRDA (IDVOZ);
CREATE INDEX AKTPOTVRDA_RAZOD ON AKTPOTVRDA (RAZOD);

/* Users who may log on; OIB and KONTAKT feed the inspection windows' inspector list. */
CREATE TABLE INSPEKTOR (
    ID          INTEGER NOT NULL,
    USR         VARCHAR(60),
    PSWD        VARCHAR(100),
    AKT         INTEGER,
    ISADMIN     INTEGER,
    IME         VARCHAR(60),
    PREZIME     VARCHAR(60),
    OIB         VARCHAR(40),
    KONTAKT     VARCHAR(200),
    CONSTRAINT PK_INSPEKTOR PRIMARY KEY (ID)
);

/* Logon records. */
CREATE TABLE SLOGON (
    DJELATNIK   VARCHAR(100),
    DJID        INTEGER,
    LON         TIMESTAMP,
    LOFF        TIMESTAMP,
    PROG        VARCHAR(40),
    VERS        VARCHAR(20),
    IME         VARCHAR(60),
    PRE         VARCHAR(60)
);
CREATE INDEX SLOGON_DJID ON SLOGON (DJID);

CREATE TABLE FLOGON (
    DJELATNIK   VARCHAR(100),
    PASS        VARCHAR(20),
    KAD         TIMESTAMP,
    APP         VARCHAR(40),
    COD         VARCHAR(20)
);

/* Inspections, their history copies and the drivers inspected. */
CREATE TABLE INSPEKCIJA (
    ID            INTEGER NOT NULL,
    OZNAKA        VARCHAR(60),
    ONUM          INTEGER,
    GODINA        INTEGER,
    DATUM         DATE,
    DATUMPOTPIS   DATE,
    DV            TIMESTAMP DEFAULT 'NOW',
    MJESTO1       VARCHAR(100),
    MJESTO2       VARCHAR(100),
    OPIS          VARCHAR(100),
    DETALJI       VARCHAR(200),
    NAP           VARCHAR(4000),
    IZVJ          VARCHAR(8000),
    IIME          VARCHAR(60),
    IPRE          VARCHAR(60),
    IKONTAKT      VARCHAR(200),
    IOIB          VARCHAR(40),
    UNOSINSPEKTOR INTEGER,
    DEFINSPEKTOR  INTEGER,
    DVPOC         TIMESTAMP,
    VPOC          SMALLINT,
    DVKRAJ        TIMESTAMP,
    VKRAJ         SMALLINT,
    TIP           SMALLINT,
    DOD           TIMESTAMP,
    VOD           SMALLINT,
    DDO           TIMESTAMP,
    VDO           SMALLINT,
    DEFTVRTKA     INTEGER,
    TNAZIV        VARCHAR(100),
    TADRESA       VARCHAR(200),
    TOIB          VARCHAR(40),
    TMBR          VARCHAR(40),
    TODG          VARCHAR(100),
    TMJESTO       VARCHAR(100),
    DEL           SMALLINT,
    GDJE          SMALLINT,
    CONSTRAINT PK_INSPEKCIJA PRIMARY KEY (ID)
);
CREATE INDEX INSPEKCIJA_DEFINSPEKTOR ON INSPEKCIJA (DEFINSPEKTOR);
CREATE INDEX INSPEKCIJA_DEFTVRTKA ON INSPEKCIJA (DEFTVRTKA);
CREATE INDEX INSPEKCIJA_DATUM ON INSPEKCIJA (DATUM);

CREATE TABLE INSPEKCIJA_MOD (
    MID           INTEGER NOT NULL,
    MUNOS         INTEGER,
    ID            INTEGER,
    OZNAKA        VARCHAR(60),
    ONUM          INTEGER,
    GODINA        INTEGER,
    DATUM         DATE,
    DATUMPOTPIS   DATE,
    DV            TIMESTAMP,
    MJESTO1       VARCHAR(100),
    MJESTO2       VARCHAR(100),
    OPIS          VARCHAR(100),
    DETALJI       VARCHAR(200),
    NAP           VARCHAR(4000),
    IZVJ          VARCHAR(8000),
    IIME          VARCHAR(60),
    IPRE          VARCHAR(60),
    IKONTAKT      VARCHAR(200),
    IOIB          VARCHAR(40),
    UNOSINSPEKTOR INTEGER,
    DEFINSPEKTOR  INTEGER,
    DVPOC         TIMESTAMP,
    VPOC          SMALLINT,
    DVKRAJ        TIMESTAMP,
    VKRAJ         SMALLINT,
    TIP           SMALLINT,
    DOD           TIMESTAMP,
    VOD           SMALLINT,
    DDO           TIMESTAMP,
    VDO           SMALLINT,
    DEFTVRTKA     INTEGER,
    TNAZIV        VARCHAR(100),
    TADRESA       VARCHAR(200),
    TOIB          VARCHAR(40),
    TMBR          VARCHAR(40),
    TODG          VARCHAR(100),
    TMJESTO       VARCHAR(100),
    DEL           SMALLINT,
    GDJE          SMALLINT,
    CONSTRAINT PK_INSPEKCIJA_MOD PRIMARY KEY (MID)
);
CREATE INDEX INSPEKCIJA_MOD_ID ON INSPEKCIJA_MOD (ID);

CREATE TABLE IVOZAC (
    ID            INTEGER NOT NULL,
    IDINSPEKCIJA  INTEGER,
    IDVOZAC       INTEGER,
    DOD           TIMESTAMP,
    DDO           TIMESTAMP,
    TIP           SMALLINT,
    DEL           SMALLINT,
    NAP           VARCHAR(1000),
    IME           VARCHAR(60),
    PRE           VARCHAR(60),
    KONTAKT       VARCHAR(200),
    OIB           VARCHAR(40),
    CONSTRAINT PK_IVOZAC PRIMARY KEY (ID)
);
CREATE INDEX IVOZAC_IDINSPEKCIJA ON IVOZAC (IDINSPEKCIJA);
CREATE INDEX IVOZAC_IDVOZAC ON IVOZAC (IDVOZAC);

SET TERM ^ ;

/* The insertion time of an entry, also when a writer passes NULL. */
CREATE TRIGGER UNOS_BI FOR UNOS
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.DV IS NULL) THEN NEW.DV = CURRENT_TIMESTAMP;
END^

/* Attestations get their key and their insertion time here. */
CREATE TRIGGER AKTPOTVRDA_BI FOR AKTPOTVRDA
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.IDP IS NULL) THEN NEW.IDP = GEN_ID(GEN_AKTPOTVRDA_ID, 1);
    IF (NEW.DATVRI IS NULL) THEN NEW.DATVRI = CURRENT_TIMESTAMP;
END^

CREATE TRIGGER INSPEKCIJA_BI FOR INSPEKCIJA
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.DV IS NULL) THEN NEW.DV = CURRENT_TIMESTAMP;
END^

/*
  One row per driver and day, summed over the driver's entries. A filter applies only when given: IDV above 0,
  UTIP 0 or more (with UPODTIP 0 or more: chart sheets only), D1 (entry stored between D1 and D2), D3 (day between
  D3 and D4), GRUPA above 0 (drivers of that company). Entries without DV never count. M1/M2 are the first and last
  minute of the intervals of the day rows counted, M01/M02 the same without rest; -1 when there are none.
*/
CREATE PROCEDURE DNEVNAEVIDENCIJA (
    IDV INTEGER, UTIP INTEGER, UPODTIP INTEGER, GRUPA INTEGER,
    D1 TIMESTAMP, D2 TIMESTAMP, D3 TIMESTAMP, D4 TIMESTAMP)
RETURNS (
    DKM NUMERIC(15,3), DATUM DATE, S1 INTEGER, S2 INTEGER, S3 INTEGER, S4 INTEGER, N1 INTEGER, N2 INTEGER,
    IDVOZAC INTEGER, IMEPREZIME VARCHAR(72), SUK INTEGER, BR INTEGER,
    M1 INTEGER, M2 INTEGER, M01 INTEGER, M02 INTEGER)
AS
DECLARE VARIABLE Q VARCHAR(4000);
DECLARE VARIABLE F VARCHAR(2000);
DECLARE VARIABLE DAY1 VARCHAR(20);
DECLARE VARIABLE DAY2 VARCHAR(20);
DECLARE VARIABLE DAY3 VARCHAR(20);
DECLARE VARIABLE DAY4 VARCHAR(20);
BEGIN
    /* Dynamic because N1 and N2 are columns that the upgrade adds. Values go in as typed literals. */
    F = ' WHERE U.DV IS NOT NULL';
    IF (COALESCE(IDV, 0) > 0) THEN
        F = F || ' AND U.IDVOZAC=' || IDV;
    IF (COALESCE(UTIP, -1) >= 0) THEN
    BEGIN
        IF (COALESCE(UPODTIP, -1) >= 0) THEN
            F = F || ' AND U.TIP=0 AND U.PODTIP=1';
        ELSE
            F = F || ' AND U.TIP=' || UTIP;
    END
    /* Days as DATE literals; a missing end day is the start day. */
    DAY1 = 'DATE ''' || CAST(CAST(D1 AS DATE) AS VARCHAR(10)) || '''';
    DAY2 = 'DATE ''' || CAST(CAST(COALESCE(D2, D1) AS DATE) AS VARCHAR(10)) || '''';
    DAY3 = 'DATE ''' || CAST(CAST(D3 AS DATE) AS VARCHAR(10)) || '''';
    DAY4 = 'DATE ''' || CAST(CAST(COALESCE(D4, D3) AS DATE) AS VARCHAR(10)) || '''';
    IF (D1 IS NOT NULL) THEN
        F = F || ' AND CAST(U.DV AS DATE) BETWEEN ' || DAY1 || ' AND ' || DAY2;
    IF (D3 IS NOT NULL) THEN
        F = F || ' AND CAST(D.DATUM AS DATE) BETWEEN ' || DAY3 || ' AND ' || DAY4;
    IF (COALESCE(GRUPA, 0) > 0) THEN
        F = F || ' AND U.IDVOZAC IN (SELECT G.IDVOZAC FROM GRVOZACI G WHERE G.IDGR=' || GRUPA || ')';
    Q = 'SELECT SUM(D.DKM), CAST(D.DATUM AS DATE), SUM(D.S1), SUM(D.S2), SUM(D.S3), SUM(D.S4), SUM(D.N1), SUM(D.N2), '
     || 'U.IDVOZAC, MAX(SUBSTRING(DJ.IMEPREZIME FROM 1 FOR 72)), '
     || 'SUM(COALESCE(D.S1,0)+COALESCE(D.S2,0)+COALESCE(D.S3,0)+COALESCE(D.S4,0)), COUNT(*) '
     || 'FROM DUNOS D JOIN UNOS U ON U.IDUNOS=D.IDUNOS LEFT JOIN DJELATNICI DJ ON DJ.IDDJ=U.IDVOZAC'
     || F || ' GROUP BY U.IDVOZAC, CAST(D.DATUM AS DATE)';
    IF (D3 IS NOT NULL) THEN
        Q = Q || ' HAVING (MIN(CAST(D.DATUM AS DATE)) <= ' || DAY3 || ' OR MIN(CAST(D.DATUM AS DATE)) <= ' || DAY4 || ')'
              || ' AND (MAX(CAST(D.DATUM AS DATE)) >= ' || DAY3 || ' OR MAX(CAST(D.DATUM AS DATE)) >= ' || DAY4 || ')';
    FOR EXECUTE STATEMENT Q
        INTO :DKM, :DATUM, :S1, :S2, :S3, :S4, :N1, :N2, :IDVOZAC, :IMEPREZIME, :SUK, :BR
    DO
    BEGIN
        /* The intervals of the day rows just counted: the same filters, this driver, this day. */
        EXECUTE STATEMENT
            'SELECT COALESCE(MIN(S.TOD), -1), COALESCE(MAX(S.TDO), -1), '
         || 'COALESCE(MIN(IIF(S.TAKT <> 0, S.TOD, NULL)), -1), COALESCE(MAX(IIF(S.TAKT <> 0, S.TDO, NULL)), -1) '
         || 'FROM SATIUNOS S JOIN DUNOS D ON D.IDD = S.IDDUNOS JOIN UNOS U ON U.IDUNOS = D.IDUNOS'
         || F || ' AND U.IDVOZAC' || IIF(IDVOZAC IS NULL, ' IS NULL', '=' || IDVOZAC)
         || ' AND CAST(D.DATUM AS DATE) = DATE ''' || CAST(DATUM AS VARCHAR(10)) || ''''
        INTO :M1, :M2, :M01, :M02;
        SUSPEND;
    END
END^

/*
  The same filters (without the condition on the groups' range), one row per day row, with its intervals' first
  and last minutes, the registration of its vehicle with the lowest id and the number of its vehicles.
*/
CREATE PROCEDURE DNEVNAEVIDENCIJAP (
    IDV INTEGER, UTIP INTEGER, UPODTIP INTEGER, GRUPA INTEGER,
    D1 TIMESTAMP, D2 TIMESTAMP, D3 TIMESTAMP, D4 TIMESTAMP)
RETURNS (
    DATUM DATE, DKM NUMERIC(15,3), S1 INTEGER, S2 INTEGER, S3 INTEGER, S4 INTEGER, N1 INTEGER, N2 INTEGER,
    IDVOZAC INTEGER, TIP INTEGER, IDUNOS INTEGER, IDD INTEGER, IMEPREZIME VARCHAR(72), SUK INTEGER, BR INTEGER,
    M1 INTEGER, M2 INTEGER, M01 INTEGER, M02 INTEGER, DV TIMESTAMP, PODTIP INTEGER, DNOD INTEGER, DNDO INTEGER,
    REG VARCHAR(40), NREG INTEGER)
AS
DECLARE VARIABLE Q VARCHAR(4000);
DECLARE VARIABLE DAY1 VARCHAR(20);
DECLARE VARIABLE DAY2 VARCHAR(20);
DECLARE VARIABLE DAY3 VARCHAR(20);
DECLARE VARIABLE DAY4 VARCHAR(20);
DECLARE VARIABLE FIRSTVEHICLE INTEGER;
BEGIN
    /* Dynamic because N1, N2, DNOD and DNDO are columns that the upgrade adds. */
    Q = 'SELECT CAST(D.DATUM AS DATE), D.DKM, D.S1, D.S2, D.S3, D.S4, D.N1, D.N2, U.IDVOZAC, U.TIP, U.IDUNOS, D.IDD, '
     || 'SUBSTRING(DJ.IMEPREZIME FROM 1 FOR 72), COALESCE(D.S1,0)+COALESCE(D.S2,0)+COALESCE(D.S3,0)+COALESCE(D.S4,0), 1, '
     || 'U.DV, U.PODTIP, D.DNOD, D.DNDO '
     || 'FROM DUNOS D JOIN UNOS U ON U.IDUNOS=D.IDUNOS LEFT JOIN DJELATNICI DJ ON DJ.IDDJ=U.IDVOZAC '
     || 'WHERE U.DV IS NOT NULL';
    IF (COALESCE(IDV, 0) > 0) THEN
        Q = Q || ' AND U.IDVOZAC=' || IDV;
    IF (COALESCE(UTIP, -1) >= 0) THEN
    BEGIN
        IF (COALESCE(UPODTIP, -1) >= 0) THEN
            Q = Q || ' AND U.TIP=0 AND U.PODTIP=1';
        ELSE
            Q = Q || ' AND U.TIP=' || UTIP;
    END
    /* Days as DATE literals; a missing end day is the start day. */
    DAY1 = 'DATE ''' || CAST(CAST(D1 AS DATE) AS VARCHAR(10)) || '''';
    DAY2 = 'DATE ''' || CAST(CAST(COALESCE(D2, D1) AS DATE) AS VARCHAR(10)) || '''';
    DAY3 = 'DATE ''' || CAST(CAST(D3 AS DATE) AS VARCHAR(10)) || '''';
    DAY4 = 'DATE ''' || CAST(CAST(COALESCE(D4, D3) AS DATE) AS VARCHAR(10)) || '''';
    IF (D1 IS NOT NULL) THEN
        Q = Q || ' AND CAST(U.DV AS DATE) BETWEEN ' || DAY1 || ' AND ' || DAY2;
    IF (D3 IS NOT NULL) THEN
        Q = Q || ' AND CAST(D.DATUM AS DATE) BETWEEN ' || DAY3 || ' AND ' || DAY4;
    IF (COALESCE(GRUPA, 0) > 0) THEN
        Q = Q || ' AND U.IDVOZAC IN (SELECT G.IDVOZAC FROM GRVOZACI G WHERE G.IDGR=' || GRUPA || ')';
    FOR EXECUTE STATEMENT Q
        INTO :DATUM, :DKM, :S1, :S2, :S3, :S4, :N1, :N2, :IDVOZAC, :TIP, :IDUNOS, :IDD,
             :IMEPREZIME, :SUK, :BR, :DV, :PODTIP, :DNOD, :DNDO
    DO
    BEGIN
        SELECT COALESCE(MIN(S.TOD), -1), COALESCE(MAX(S.TDO), -1),
               COALESCE(MIN(IIF(S.TAKT <> 0, S.TOD, NULL)), -1), COALESCE(MAX(IIF(S.TAKT <> 0, S.TDO, NULL)), -1),
               MIN(IIF(S.IDVOZILO <> -1, S.IDVOZILO, NULL)), COUNT(DISTINCT IIF(S.IDVOZILO <> -1, S.IDVOZILO, NULL))
        FROM SATIUNOS S
        WHERE S.IDDUNOS = :IDD
        INTO :M1, :M2, :M01, :M02, :FIRSTVEHICLE, :NREG;
        REG = NULL;
        IF (FIRSTVEHICLE IS NOT NULL) THEN
            SELECT SUBSTRING(V.OZNAKA FROM 1 FOR 40) FROM VOZILO V WHERE V.IDVOZ = :FIRSTVEHICLE INTO :REG;
        SUSPEND;
    END
END^

SET TERM ; ^

COMMIT;
