#include "expand/Check.h"

#include <limits>

namespace {

// Both request widths run the same checks in the same order; the first
// failure is the one the user is told about.
template <class Request> TCheckResult CheckAnyWidth(const Request& request) {
    if (request.Template.find("%d") == std::string::npos)
        return crNoPlaceholder;
    for (const auto& rule : request.Rules)
        if (rule.Mode == pmRepeat && rule.RepeatCount <= 0)
            return crRepeatCount;
    for (const auto& rule : request.Rules)
        if (rule.Mode == pmCycle && rule.CycleCount <= 0)
            return crCycleCount;
    if (request.CommandCount <= 0)
        return crCommandCount;
    return crOk;
}

bool Narrow(std::int64_t wide, std::int32_t& narrow) {
    if (wide < std::numeric_limits<std::int32_t>::min() ||
        wide > std::numeric_limits<std::int32_t>::max())
        return false;
    narrow = static_cast<std::int32_t>(wide);
    return true;
}

} // namespace

std::string_view CheckMessage(TCheckResult result) {
    switch (result) {
    case crNoPlaceholder:
        return "请输入带有\"%d\"格式参数的命令模板！";
    case crRepeatCount:
        return "参数重复次数要>0！";
    case crCycleCount:
        return "参数循环次数要>0！";
    case crCommandCount:
        return "命令数量要>0！";
    default:
        return {};
    }
}

TCheckResult CheckRequest(const TExpandRequest& request) {
    return CheckAnyWidth(request);
}

TCheckResult CheckRequest(const TWideRequest& request) {
    return CheckAnyWidth(request);
}

TPrepared PrepareRequest(const TWideRequest& wide) {
    TPrepared prepared;
    prepared.Check = CheckRequest(wide);
    if (prepared.Check != crOk) {
        prepared.Stage = psRefused;
        return prepared;
    }

    // All twenty values are narrowed, used by their mode or not, role by role
    // so that the first one out of range is the one a user would meet first.
    TParamRules& rules = prepared.Request.Rules;
    bool fits = true;
    for (int k = 0; k < ParamCount && fits; ++k)
        fits = Narrow(wide.Rules[k].Base, rules[k].Base);
    for (int k = 0; k < ParamCount && fits; ++k)
        fits = Narrow(wide.Rules[k].Step, rules[k].Step);
    for (int k = 0; k < ParamCount && fits; ++k)
        fits = Narrow(wide.Rules[k].RepeatCount, rules[k].RepeatCount);
    for (int k = 0; k < ParamCount && fits; ++k)
        fits = Narrow(wide.Rules[k].CycleCount, rules[k].CycleCount);
    if (!fits) {
        prepared.Stage = psValueOverflow;
        return prepared;
    }
    for (int k = 0; k < ParamCount; ++k) {
        rules[k].Mode = wide.Rules[k].Mode;
        rules[k].Format = wide.Rules[k].Format;
        rules[k].Width = wide.Rules[k].Width;
    }

    if (!Narrow(wide.CommandCount, prepared.Request.CommandCount)) {
        prepared.Stage = psCountOverflow;
        return prepared;
    }
    prepared.Request.Template = wide.Template;
    prepared.Stage = psReady;
    return prepared;
}
