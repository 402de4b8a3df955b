// ParamValue and ExpandCommand at any command number, against the model.
// Input: the request layout of FuzzInput.h (its count unused), whose
// template follows four 4-byte command numbers.
#include "ExpandModel.h"
#include "FuzzInput.h"
#include "Mismatch.h"
#include "VisibleBytes.h"

#include "expand/Expand.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TFuzzInput in(data, size);
    // The count is read and dropped so that the rules start at the same offset as in the shared
    // layout.
    in.Take<std::int32_t>();
    const TParamRules rules = TakeRules(in);
    std::int32_t numbers[4];
    // Clearing the sign bit maps any four bytes to 0 to 2147483647; -1 becomes 2147483647.
    for (std::int32_t& j : numbers)
        j = in.Take<std::int32_t>() & 0x7FFF'FFFF; // any j >= 0
    const std::string templ(in.Rest(512));

    for (const std::int32_t j : numbers) {
        // Every rule is compared, even one the template has no placeholder for, which the text
        // comparison below could not reveal. Coming first, it also names the rule at fault,
        // counted from 1.
        for (int k = 0; k < ParamCount; ++k) {
            const std::int32_t value = ParamValue(rules[k], j);
            const std::int32_t expected = ModelValue(rules[k], j);
            if (value != expected)
                Mismatch("ParamValue of rule " + std::to_string(k + 1) + " for command " +
                         std::to_string(j) + " is " + std::to_string(value) + ", not " +
                         std::to_string(expected));
        }
        // With the values already agreed, a difference here points to how the text is put
        // together.
        const std::string command = ExpandCommand(templ, rules, j);
        const std::string expected = ModelCommand(templ, rules, j);
        if (command != expected)
            Mismatch("ExpandCommand of \"" + Visible(templ) + "\" for command " +
                     std::to_string(j) + " is \"" + Visible(command) + "\", not \"" +
                     Visible(expected) + "\"");
    }
    return 0;
}
