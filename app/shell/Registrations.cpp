#include "app/shell/Registrations.h"

#include "framework/runtime/Resource.h"

namespace {

// The rows of the content's list of screens, written when the tree is configured.
constexpr VelarimRegistration rows[] = {
#include "RegistrationRows.inc"
};

} // namespace

constinit const std::span<const VelarimRegistration> velarimRegistrations(rows);

void velarimRegister(std::size_t first, std::size_t last)
{
    for (std::size_t i = first; i < last && i < velarimRegistrations.size(); ++i) {
        const VelarimRegistration& row = velarimRegistrations[i];
        if (row.named)
            qelRegisterResourceClassEx(qelValue(row.name), qelValue(row.className), qelValue(row.file));
        else
            qelRegisterResourceClass(qelValue(row.className), qelValue(row.file));
    }
}
