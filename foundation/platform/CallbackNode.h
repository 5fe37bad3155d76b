// Callback lists: singly linked lists of calls that their owner makes in list order (the
// listeners of a timer, the idle handlers of the system object). Each node owns the rest of the
// list, and the owner of the list holds its first node.
#pragma once

#include <functional>
#include <memory>

#include "foundation/core/Object.h"

namespace tolv {

// One call of a callback list. The caller makes the node and links it in through the list's
// anchor; from then on the list owns it. `object` is what the call needs alive: the node holds a
// reference to it when it was made holding one.
template <class... Args>
struct CallbackNode {
    PFrail<IBase> object;
    // The method bound to the object it is called on.
    std::function<void(Args...)> method;
    std::unique_ptr<CallbackNode> next;

    CallbackNode() = default;
    CallbackNode(const CallbackNode&) = delete;
    CallbackNode& operator=(const CallbackNode&) = delete;
    // Frees the rest of the list node by node, so a long list is no deep recursion.
    ~CallbackNode() {
        while (next) next = std::move(next->next);
    }

    // A node that calls `target->*member`, keeping `object` alive when `hold` is set.
    template <class T, class Member>
    static std::unique_ptr<CallbackNode> make(T* target, Member member, IBase* object = nullptr,
                                              bool hold = false) {
        auto node = std::make_unique<CallbackNode>();
        node->method = [target, member](Args... args) { (target->*member)(args...); };
        node->object = PFrail<IBase>(object, hold && object);
        return node;
    }
};

// The anchor of a callback list: its first node, or null.
template <class... Args>
using CallbackList = std::unique_ptr<CallbackNode<Args...>>;

// Calls every node from the anchor to the end. The next node is read before each call, so a
// call may take its own node out of the list.
template <class... Args, class... CallArgs>
void callCallbackList(const CallbackList<Args...>& first, CallArgs&&... args) {
    for (CallbackNode<Args...>* node = first.get(); node;) {
        CallbackNode<Args...>* next = node->next.get();
        if (node->method) node->method(args...);
        node = next;
    }
}

}  // namespace tolv
