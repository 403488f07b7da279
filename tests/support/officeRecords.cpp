/*
 * Fills the tables with a single EXECUTE BLOCK, so the number of calls to the engine stays the
 * same however many drivers and months are asked for. Its first loop stores each driver with the
 * vehicle of the same number. The second goes month by month and, within a month, driver by
 * driver, writing the entry, its vehicle line, its days and their intervals. The shape supplies
 * only the bounds of these loops.
 */
#include "tests/support/officeRecords.h"

#include "platform/fb/fbStatement.h"
#include "platform/fb/fbWriteScope.h"
#include "shell/core/DBModule.h"

namespace office {

// Every driver's entry of each month in one block: drivers, vehicles, entries with their vehicle lines, days and
// intervals. Keys of entries and days come from the generators, as every store of the program takes them.
void StoreRecords(TDataModule1 &data, const Shape &shape)
{
    fb::WriteScope scope(data.IBTransaction1);
    fb::Statement sql(data.DB, data.IBTransaction1);
    // The block marks its own variables with a colon (:V, :M), which must not be taken for
    // parameters to bind.
    sql.setParamCheck(false);
    // The arg calls fill %1 to %5 in number order, so their order matters. The GEN_ID line only
    // moves both generators on by the last driver's number, since the rows use explicit keys; V is
    // overwritten at once. February (M = 2) has N = 29 days and starts at km 100000 + 31 * 500 =
    // 115500, where January ended. A day's six intervals cover 0 to 1440 without a gap: W = 3 adds
    // up to 480 minutes, W = 2 to 75 and W = 0 to 885, the same figures as S4, S3 and S1, so
    // change them together.
    sql.setSql(
        QStringLiteral(
            "EXECUTE BLOCK AS DECLARE M INTEGER = %2; DECLARE V INTEGER; DECLARE U INTEGER; DECLARE K INTEGER;\n"
            "DECLARE D INTEGER; DECLARE N INTEGER; DECLARE I INTEGER; DECLARE T TIMESTAMP; DECLARE MS TIMESTAMP;\n"
            "DECLARE A INTEGER; DECLARE B INTEGER; DECLARE W INTEGER; DECLARE KM INTEGER; BEGIN\n"
            "V = GEN_ID(GEN_DJELATNICI_ID, %1) + GEN_ID(GEN_VOZILO_ID, %1);\n"
            "V = %5;\n"
            "WHILE (V <= %1) DO BEGIN\n"
            "  INSERT INTO DJELATNICI (IDDJ,IMEPREZIME,VIME,VPRE,OIB,KARTICA,VOZAC,AKTIVNOALL)\n"
            "    VALUES (:V,'Vozač '||:V,:V,'Vozač','5500000'||:V,'HR0000000000'||:V,1,1);\n"
            "  INSERT INTO VOZILO (IDVOZ,OZNAKA) VALUES (:V,'ZG-'||:V||'-AB');\n"
            "  V = V + 1;\n"
            "END\n"
            "WHILE (M <= %3) DO BEGIN\n"
            "  MS = DATEADD(MONTH, :M - 1, TIMESTAMP '%4-01-01 00:00');\n"
            "  N = DATEDIFF(DAY, :MS, DATEADD(MONTH, 1, :MS));\n"
            "  V = %5;\n"
            "  WHILE (V <= %1) DO BEGIN\n"
            "    U = GEN_ID(GEN_UNOS_ID,1);\n"
            "    KM = 100000 + (:M - 1) * 31 * 500;\n"
            "    INSERT INTO UNOS (IDUNOS,IDVOZAC,TIP,PODTIP,GMT,NOD,NDO,DV)\n"
            "      VALUES (:U,:V,1,1,1,1320,360,DATEADD(HOUR, 8, DATEADD(MONTH, 1, :MS)));\n"
            "    INSERT INTO KVOZILO (IDUNOS,REG,IDDJ,IDV,TIP,KM1,KM2,DKM,DT1,DT2,ORGDT1,ORGDT2,FKM1,FKM2)\n"
            "      VALUES (:U,'ZG-'||:V||'-AB',:V,:V,0,:KM,:KM + :N * 500,:N * 500,:MS,DATEADD(DAY, :N, :MS),\n"
            "              :MS,DATEADD(MINUTE, :N * 1440 - 1, :MS),:KM,:KM + :N * 500);\n"
            "    D = 0;\n"
            "    WHILE (D < :N) DO BEGIN\n"
            "      T = DATEADD(DAY, :D, :MS);\n"
            "      K = GEN_ID(GEN_DUNOS_ID,1);\n"
            "      INSERT INTO DUNOS (IDD,IDUNOS,DATUM,KM1,KM2,DKM,IDVOZILO,S1,S2,S3,S4,S5,S6,OS1,OS2,OS3,OS4,\n"
            "                         N1,N2,GMT,DNOD,DNDO,M1,M2,M10,M20,M100,M200,O)\n"
            "        VALUES (:K,:U,:T,:KM + :D * 500,:KM + :D * 500 + 400,400,:V,885,0,75,480,0,0,885,0,75,480,\n"
            "                0,0,1,1320,360,0,1440,360,960,0,0,0);\n"
            "      I = 0;\n"
            "      WHILE (I < 6) DO BEGIN\n"
            "        A = DECODE(:I, 0, 0, 1, 360, 2, 600, 3, 645, 4, 885, 960);\n"
            "        B = DECODE(:I, 0, 360, 1, 600, 2, 645, 3, 885, 4, 960, 1440);\n"
            "        W = DECODE(:I, 1, 3, 3, 3, 4, 2, 0);\n"
            "        INSERT INTO SATIUNOS (IDDUNOS,IDVOZAC,IDVOZILO,TOD,TDO,TAKT,SCP,GMT,DT1,DT2)\n"
            "          VALUES (:K,:V,:V,:A,:B,:W,0,1,DATEADD(MINUTE, :A, :T),DATEADD(MINUTE, :B, :T));\n"
            "        I = I + 1;\n"
            "      END\n"
            "      D = D + 1;\n"
            "    END\n"
            "    V = V + 1;\n"
            "  END\n"
            "  M = M + 1;\n"
            "END END")
            .arg(shape.lastDriver())
            .arg(shape.firstMonth)
            .arg(shape.lastMonth)
            .arg(kYear)
            .arg(shape.firstDriver));
    sql.execute();
    // Reached only when the whole block ran; an exception from execute skips it.
    scope.commit();
}

} // namespace office
