// CheckRequest at both widths and PrepareRequest against a plain reading of
// the checks and of the narrowing to 32 bits.
// Input: the command count (8 bytes), five rules of a mode byte and four
// 8-byte numbers (base, step, repeat count, cycle count), then the template.
#include "FuzzInput.h"
#include "Mismatch.h"
#include "VisibleBytes.h"

#include "expand/Check.h"
#include "expand/Expand.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

bool HasPlaceholder(std::string_view templ) {
    // Writing the bound as i + 1 keeps an empty template from wrapping size() - 1 round to a huge
    // number. In "%%d" the second percent sign and the d still count as a placeholder.
    for (std::size_t i = 0; i + 1 < templ.size(); ++i)
        if (templ[i] == '%' && templ[i + 1] == 'd')
            return true;
    return false;
}

// The first failed check decides: the placeholder, every repeat count in
// use, every cycle count in use, the command count.
template <class Request> TCheckResult ModelCheck(const Request& request) {
    if (!HasPlaceholder(request.Template))
        return crNoPlaceholder;
    // Both flags are gathered over all the rules before either decides. A bad repeat count in the
    // last rule thus outranks a bad cycle count in the first, which returning from inside the loop
    // would get wrong.
    bool repeatBad = false;
    bool cycleBad = false;
    for (const auto& rule : request.Rules) {
        // A count matters only in its own mode: a linear rule with RepeatCount 0 passes.
        repeatBad = repeatBad || (rule.Mode == pmRepeat && rule.RepeatCount < 1);
        cycleBad = cycleBad || (rule.Mode == pmCycle && rule.CycleCount < 1);
    }
    if (repeatBad)
        return crRepeatCount;
    if (cycleBad)
        return crCycleCount;
    if (request.CommandCount < 1)
        return crCommandCount;
    return crOk;
}

// Both ends are included: 2147483647 fits, 2147483648 does not.
bool Fits32(std::int64_t value) {
    return value >= -2147483648LL && value <= 2147483647LL;
}

std::string Shown(const TWideRequest& wide) {
    std::string shown =
        "template \"" + Visible(wide.Template) + "\", count " + std::to_string(wide.CommandCount);
    for (const TWideParamRule& rule : wide.Rules)
        shown += ", {mode " + std::to_string(rule.Mode) + " base " + std::to_string(rule.Base) +
                 " step " + std::to_string(rule.Step) + " repeat " +
                 std::to_string(rule.RepeatCount) + " cycle " + std::to_string(rule.CycleCount) +
                 "}";
    return shown;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TFuzzInput in(data, size);
    TWideRequest wide;
    wide.CommandCount = in.Take<std::int64_t>();
    for (TWideParamRule& rule : wide.Rules) {
        // The remainder keeps the mode at 0 to 2, so a byte of 7 gives 1.
        rule.Mode = static_cast<TParamMode>(in.Byte() % 3);
        rule.Base = in.Take<std::int64_t>();
        rule.Step = in.Take<std::int64_t>();
        rule.RepeatCount = in.Take<std::int64_t>();
        rule.CycleCount = in.Take<std::int64_t>();
    }
    wide.Template = std::string(in.Rest(256));
    // Built before any check runs, so that each message below can start with the whole request.
    const std::string where = Shown(wide) + ": ";

    // The same request cut to 32 bits, for the narrow CheckRequest.
    TExpandRequest narrow;
    narrow.Template = wide.Template;
    // The casts keep the low 32 bits, so the narrow request can mean something else: a count of
    // 4294967297 becomes 1, and a repeat count of 4294967296 becomes 0.
    narrow.CommandCount = static_cast<std::int32_t>(wide.CommandCount);
    // The initialiser is positional, with Mode third, between Step and RepeatCount; it depends on
    // the order of the fields in TParamRule.
    for (int k = 0; k < ParamCount; ++k)
        narrow.Rules[k] = {static_cast<std::int32_t>(wide.Rules[k].Base),
                           static_cast<std::int32_t>(wide.Rules[k].Step), wide.Rules[k].Mode,
                           static_cast<std::int32_t>(wide.Rules[k].RepeatCount),
                           static_cast<std::int32_t>(wide.Rules[k].CycleCount)};

    const TCheckResult wideCheck = ModelCheck(wide);
    if (CheckRequest(wide) != wideCheck)
        Mismatch(where + "wide CheckRequest gave " + std::to_string(CheckRequest(wide)) + ", not " +
                 std::to_string(wideCheck));
    // The narrow request needs a model result of its own, because cutting the values can turn an
    // accepted request into a refused one or the reverse.
    if (CheckRequest(narrow) != ModelCheck(narrow))
        Mismatch(where + "narrow CheckRequest gave " + std::to_string(CheckRequest(narrow)) +
                 ", not " + std::to_string(ModelCheck(narrow)));
    // The message must be empty for crOk and for no other result.
    if (CheckMessage(wideCheck).empty() != (wideCheck == crOk))
        Mismatch(where + "message of " + std::to_string(wideCheck));

    // Unlike the checks above, this looks at every number whatever the mode, so an oversized
    // CycleCount in a linear rule still counts as an overflow.
    bool valuesFit = true;
    for (const TWideParamRule& rule : wide.Rules)
        valuesFit = valuesFit && Fits32(rule.Base) && Fits32(rule.Step) &&
                    Fits32(rule.RepeatCount) && Fits32(rule.CycleCount);
    // The order sets which stage wins when several apply: a refusal first, then a rule value, then
    // the command count. With a Base of 2147483648 and a count of 4294967296 in an otherwise
    // accepted request, psValueOverflow is expected.
    TPrepareStage stage = psReady;
    if (wideCheck != crOk)
        stage = psRefused;
    else if (!valuesFit)
        stage = psValueOverflow;
    else if (!Fits32(wide.CommandCount))
        stage = psCountOverflow;

    const TPrepared prepared = PrepareRequest(wide);
    if (prepared.Stage != stage)
        Mismatch(where + "PrepareRequest stopped at stage " + std::to_string(prepared.Stage) +
                 ", not " + std::to_string(stage));
    // Compared at every stage, so an overflow stage must still carry crOk.
    if (prepared.Check != wideCheck)
        Mismatch(where + "PrepareRequest's check is " + std::to_string(prepared.Check));
    // The request is compared only when ready. Every number fitted by then, so the casts changed
    // nothing and narrow holds the same values as wide.
    if (stage == psReady) {
        const TExpandRequest& ready = prepared.Request;
        bool same = ready.Template == narrow.Template && ready.CommandCount == narrow.CommandCount;
        for (int k = 0; k < ParamCount; ++k) {
            const TParamRule& got = ready.Rules[k];
            const TParamRule& want = narrow.Rules[k];
            same = same && got.Base == want.Base && got.Step == want.Step &&
                   got.Mode == want.Mode && got.RepeatCount == want.RepeatCount &&
                   got.CycleCount == want.CycleCount;
        }
        if (!same)
            Mismatch(where + "PrepareRequest's request is not the request narrowed");
    }
    return 0;
}
