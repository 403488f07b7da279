#pragma once
// Database errors: Firebird's own message text with its SQLCODE and GDS code.
#include <QString>
#include <stdexcept>

namespace Firebird {
class IStatus;
}

namespace fb {

class Error : public std::runtime_error {
public:
    explicit Error(const QString &message, int sqlCode = 0, long gdsCode = 0);

    // The message as Firebird formats it (several lines for a chained status).
    QString message() const { return message_; }
    int sqlCode() const { return sqlCode_; }
    // The first ISC error code of the status vector (isc_xxx), 0 for errors of this layer.
    long gdsCode() const { return gdsCode_; }

    // Builds the error from a failed status vector.
    static Error fromStatus(const Firebird::IStatus *status);

private:
    QString message_;
    int sqlCode_;
    long gdsCode_;
};

} // namespace fb
