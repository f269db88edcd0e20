/*
 * Stamps each byte with the write count of its last queued write and each read with the write
 * count when it was asked. Keeps then compares a byte's stamp with the stamp of the read the last
 * answer was held against.
 */
#include "model/SettingReadOrder.h"

namespace model {

void SettingReadOrder::Written(unsigned first, unsigned count) {
    ++writes_;
    for (unsigned id = first; id < first + count && id < writtenAt_.size(); ++id)
        writtenAt_[id] = writes_;
}

void SettingReadOrder::ReadAsked() {
    newestRead_ = writes_;
    reads_.push_back(writes_);
}

void SettingReadOrder::Answered() {
    if (reads_.empty()) {
        answered_ = newestRead_;
        return;
    }
    answered_ = reads_.front();
    reads_.pop_front();
}

bool SettingReadOrder::Keeps(unsigned id) const { return id < writtenAt_.size() && writtenAt_[id] > answered_; }

void SettingReadOrder::ReadLost() {
    if (!reads_.empty()) reads_.pop_front();
}

void SettingReadOrder::Forget() { reads_.clear(); }

}  // namespace model
