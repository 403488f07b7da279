#pragma once
// The inspectors (INSPEKTOR): the users who log on and whose name an inspection and a fine carry. An inspector
// edits his own name, OIB, contact and password; an administrator and the built-in account add, change and
// deactivate every row. Rows are never deleted: inspections and fines point at them.
#include <QList>
#include <QString>

class TDataModule1;

namespace inspections {

struct InspectorRecord {
    int id = -1; // -1 for a new inspector
    QString user, password, firstName, surname, oib, contact;
    bool active = true;
    bool admin = false;
    bool operator==(const InspectorRecord &) const = default;
};

// Who is saving: the logged-on user's id (-1000 the built-in account) and whether he is an administrator.
struct InspectorEditor {
    int userId = -1;
    bool admin = false;
    bool editsEveryRow() const;
};

// Every inspector by surname and first name. Throws fb::Error.
QList<InspectorRecord> LoadInspectors(TDataModule1 &data);

struct InspectorSaveResult {
    bool ok = false;
    int id = -1;
    QString message;
};
// Adds (id -1) or changes an inspector. An empty password keeps the stored one; a new inspector needs one, and
// passwordRepeat must match whatever is typed. An inspector's own save keeps his user name, activity and rights.
InspectorSaveResult SaveInspector(TDataModule1 &data, const InspectorRecord &record, const QString &passwordRepeat,
                                  const InspectorEditor &editor);

} // namespace inspections
