// Which setting bytes an answer to a read brings back: the writes and reads of
// one device in the order they were queued, the answers in the order the
// reads were asked for.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "model/SettingReadOrder.h"

namespace {

// The steps, separated by blanks: "w<id>" or "w<id>+<count>" a write, "r" a read asked, "a" an answer,
// "A" a repeated read's second answer, "l" the oldest read lost, "f" the queue dropped. Gives, for each answer,
// whether it left bytes 4 to 8 as the model holds them ("k" kept, "-" brought back).
std::vector<std::string> Answers(const std::string& steps) {
    model::SettingReadOrder order;
    std::vector<std::string> answers;
    std::istringstream in(steps);
    for (std::string step; in >> step;) {
        if (step == "r") {
            order.ReadAsked();
        } else if (step == "f") {
            order.Forget();
        } else if (step == "l") {
            order.ReadLost();
        } else if (step == "a" || step == "A") {
            if (step == "a")
                order.Answered();
            else
                order.AnsweredAgain();
            std::string kept;
            for (unsigned id = 4; id <= 8; ++id)
                kept += order.Keeps(id) ? 'k' : '-';
            answers.push_back(kept);
        } else {
            const std::size_t plus = step.find('+');
            const unsigned first = unsigned(std::stoul(step.substr(1, plus)));
            order.Written(first, plus == std::string::npos ? 1 : unsigned(std::stoul(step.substr(plus + 1))));
        }
    }
    return answers;
}

TEST(SettingReadOrder, AnAnswerKeepsTheBytesWrittenAfterItsOwnReadWasAskedFor) {
    const struct {
        const char* what;
        const char* steps;
        std::vector<std::string> answers;
    } cases[] = {
        {"written after the read", "r w6 a", {"--k--"}},
        {"written before the read", "w6 r a", {"-----"}},
        {"only the bytes written", "r w5+3 a", {"-kkk-"}},
        {"a read between two writes", "r w6 r w7 a a", {"--kk-", "---k-"}},
        // Reads asked one after another, each answered in turn: every answer asked before the write keeps it.
        {"two reads before the write", "r r w6 a a", {"--k--", "--k--"}},
        {"three reads before the write", "r r r w6 a a a", {"--k--", "--k--", "--k--"}},
        {"a read before and one after the write", "r w6 r a a", {"--k--", "-----"}},
        {"the write between two answers", "r r a w6 a r a", {"-----", "--k--", "-----"}},
        // A repeated request answered twice: the answer without a read is held against the newest read asked.
        {"an answer more, the byte written after the newest read", "r a w6 a", {"-----", "--k--"}},
        {"an answer more, the byte written before the newest read", "w6 r a a", {"-----", "-----"}},
        // A repeated read's second answer, a newer read waiting: held against the read answered last.
        {"a second answer, a newer read asked", "r a w6 r A a", {"-----", "--k--", "-----"}},
        {"a second answer between two writes", "r a w5 r w6 A a", {"-----", "-kk--", "--k--"}},
        // The queue dropped: the reads asked before it are not answered; a read asked after goes behind the write.
        {"the queue dropped", "r w6 f r a", {"-----"}},
        // A read lost past its retries is answered by none: the next answer is the newer read's.
        {"the read before the write lost", "r w6 l r a", {"-----"}},
        {"the oldest of two reads lost, the write after both", "r r w6 l a", {"--k--"}},
        {"the read before the write lost, one asked after it", "r w6 r l a", {"-----"}},
        {"a read lost, none left", "r l a", {"-----"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.what) + ": " + c.steps);
        EXPECT_EQ(Answers(c.steps), c.answers);
    }
}

}  // namespace
