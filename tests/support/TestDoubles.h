#pragma once

#include "ports/Clock.h"
#include "ports/DayViewPort.h"
#include "ports/Prompter.h"
#include "ports/SettingsStore.h"
#include "store/CalendarDate.h"

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace qv::test {

// Settings kept in memory; records every write in order.
class MemorySettings final : public SettingsStore {
public:
    int GetInt(const std::string& section, const std::string& key, int fallback) const override;
    std::string GetString(const std::string& section, const std::string& key,
                          const std::string& fallback) const override;
    void WriteInt(const std::string& section, const std::string& key, int value) override;
    void WriteString(const std::string& section, const std::string& key,
                     const std::string& value) override;

    void Set(const std::string& section, const std::string& key, const std::string& value) {
        values[section + "/" + key] = value;
    }
    std::map<std::string, std::string> values; // "section/key" -> value
    std::vector<std::string> writes;           // "section/key=value", in order
};

// Answers questions from a script (and a default once the script runs out); records everything.
class ScriptedPrompter final : public Prompter {
public:
    explicit ScriptedPrompter(bool defaultAnswer = false) : defaultAnswer_(defaultAnswer) {}
    bool AskYesNo(const std::string& question, MessageIcon icon) override;
    bool AskYesNoDefaultNo(const std::string& question, MessageIcon icon) override;
    void ShowMessage(const std::string& text, MessageIcon icon) override;

    std::deque<bool> answers;
    std::vector<std::string> defaultNoQuestions; // the questions that offered No as the default
    std::vector<std::string> questions;
    std::vector<MessageIcon> questionIcons;
    std::vector<std::string> messages;
    std::vector<MessageIcon> messageIcons;

private:
    bool defaultAnswer_;
};

class FixedClock final : public Clock {
public:
    explicit FixedClock(CalendarDate today) : today_(today) {}
    CalendarDate Today() const override { return today_; }
    void Set(CalendarDate today) { today_ = today; }

private:
    CalendarDate today_;
};

// A view that remembers what it was given and answers selection questions from its fields.
class RecordingView final : public DayViewPort {
public:
    void ShowDayText(const std::string& text) override;
    void ShowNoFileText(const std::string& text) override;
    void SetCaption(const std::string& newCaption) override { caption = newCaption; }
    int FirstVisibleLine() const override { return firstVisibleLine; }
    void ScrollDown(int lines) override { scrolledBy.push_back(lines); }
    bool FindAndSelect(const std::string& text) override;

    std::string text;
    std::string caption;
    bool readOnly = false;
    bool showingNoFileText = false;
    int showCount = 0;
    std::string selection; // the text FindAndSelect selected
    int firstVisibleLine = 0;
    std::vector<int> scrolledBy;
    std::vector<std::string> searches;
};

} // namespace qv::test
