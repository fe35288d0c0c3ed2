#pragma once

#include "platform/automation/AutomationControl.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

// A control that stands in for a reader component: it logs every call by member name, answers
// gets and method calls from tables, keeps what is put, fails the members it is told to, and raises
// events on demand.
class StandInControl : public AutomationControl
{
public:
    using Hook = std::function<void(const std::string &name, Arguments &arguments)>;

    explicit StandInControl(std::map<DispId, std::string> names);

    Variant Invoke(DispId id, InvokeKind kind, Arguments &arguments) override;
    void SetClientSite(ControlSite *) override {}
    void Advise(EventSink *sink) override { m_sink = sink; }
    void InitProperties() override {}
    void ReadProperties(const PropertyBag &) override {}
    void WriteProperties(PropertyBag &) const override {}
    QWidget *CreateFace(QWidget *) override { return nullptr; }

    void Answer(const std::string &name, const Variant &value);
    void AnswerIndexed(const std::string &name, int index, const Variant &value);
    void Fail(const std::string &name) { m_failing.insert(name); }
    // Runs after each call of the member is logged, before it answers.
    void OnCall(const std::string &name, Hook hook) { m_hooks[name] = std::move(hook); }
    void Raise(DispId event, Arguments arguments);

    // "StartComm", "put Unit 4", "get KdS_Time", "Read_KdC_6 8", …
    const std::vector<std::string> &Calls() const { return m_calls; }
    void ClearCalls() { m_calls.clear(); }
    int Count(const std::string &call) const;

private:
    std::string NameOf(DispId id) const;

    std::map<DispId, std::string> m_names;
    std::map<std::string, Variant> m_answers;
    std::map<std::pair<std::string, int>, Variant> m_indexedAnswers;
    std::set<std::string> m_failing;
    std::map<std::string, Hook> m_hooks;
    std::vector<std::string> m_calls;
    EventSink *m_sink = nullptr;
};
