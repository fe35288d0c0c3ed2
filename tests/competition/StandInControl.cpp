/*
 * Plays a scripted automation control for tests. Invoke turns the id into a member name, logs the
 * call as text, runs the member's hook and then fails, stores or answers, with the tables keyed by
 * that name. Raise works the other way: it passes an event to the sink last given to Advise and
 * does nothing without one.
 */
#include "tests/competition/StandInControl.h"

#include "platform/automation/AutomationError.h"
#include "platform/automation/EventSink.h"

#include <algorithm>

StandInControl::StandInControl(std::map<DispId, std::string> names) : m_names(std::move(names)) {}

std::string StandInControl::NameOf(DispId id) const
{
    const auto found = m_names.find(id);
    return found == m_names.end() ? std::to_string(id) : found->second;
}

Variant StandInControl::Invoke(DispId id, InvokeKind kind, Arguments &arguments)
{
    const std::string name = NameOf(id);
    std::string call = kind == InvokeKind::PropertyGet   ? "get " + name
                       : kind == InvokeKind::PropertyPut ? "put " + name
                                                         : name;
    for (const Variant &argument : arguments)
        call += " " + argument.ToString();
    // Logged before the hook and the failure check, so a call that throws is still counted.
    m_calls.push_back(call);
    if (const auto hook = m_hooks.find(name); hook != m_hooks.end())
        hook->second(name, arguments);
    if (m_failing.count(name))
        throw AutomationError(AutomationError::NotSupported, name + " fails");
    if (kind == InvokeKind::PropertyPut) {
        // Shares the table with Answer, so a later get without arguments returns what was put. The
        // value is the last argument, so a put needs at least one.
        m_answers[name] = arguments.back();
        return {};
    }
    if (kind == InvokeKind::PropertyGet && !arguments.empty()) {
        // Only the first argument serves as the index. A missing entry throws, whereas a plain get
        // without an answer gives a default Variant.
        const auto found = m_indexedAnswers.find({name, arguments[0].ToLong()});
        if (found == m_indexedAnswers.end())
            throw AutomationError(AutomationError::SubscriptOutOfRange, "Subscript out of range");
        return found->second;
    }
    const auto found = m_answers.find(name);
    return found == m_answers.end() ? Variant() : found->second;
}

void StandInControl::Answer(const std::string &name, const Variant &value)
{
    m_answers[name] = value;
}

void StandInControl::AnswerIndexed(const std::string &name, int index, const Variant &value)
{
    m_indexedAnswers[{name, index}] = value;
}

void StandInControl::Raise(DispId event, Arguments arguments)
{
    if (m_sink)
        m_sink->OnEvent(event, arguments);
}

int StandInControl::Count(const std::string &call) const
{
    // The whole text has to match: "Unit" does not count "put Unit 4".
    return static_cast<int>(std::count(m_calls.begin(), m_calls.end(), call));
}
