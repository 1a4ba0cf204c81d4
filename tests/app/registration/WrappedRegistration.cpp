// A class that registers itself as a long one would after the formatter: its registration over
// two lines, a space inside the parenthesis. Nothing refers to this file; only the linking of
// its whole library keeps it in a program.

#include "framework/runtime/Object.h"
#include "tests/app/registration/FixtureClasses.h"

namespace {

class ClassWithARegistrationOverTwoLines final : public qelNamedObject {
public:
    explicit ClassWithARegistrationOverTwoLines(const qelValue&) { }
    const char* className() const override { return "ClassWithARegistrationOverTwoLines"; }
    qelNamedObject* newInstance(const qelValue& data) override { return new ClassWithARegistrationOverTwoLines(data); }
};

} // namespace

QEL_REGISTER_CLASS( ClassWithARegistrationOverTwoLines,
    fixtureClasses(), 1);
