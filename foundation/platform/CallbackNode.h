// Callback lists: singly linked lists of calls that their owner makes in list order (the
// listeners of a timer, the idle handlers of the system object).
#pragma once

#include <functional>

#include "foundation/core/Object.h"

namespace tolv {

// One call of a callback list. The caller makes the node and links it in through the list's
// anchor; from then on the list owns it. `object` is what the call needs alive: the node holds a
// reference to it when `held` is set.
template <class... Args>
struct CallbackNode {
    IBase* object = nullptr;
    bool held = false;
    // The method bound to the object it is called on.
    std::function<void(Args...)> method;
    CallbackNode* next = nullptr;

    // A node that calls `target->*member`, keeping `object` alive when `hold` is set.
    template <class T, class Member>
    static CallbackNode* make(T* target, Member member, IBase* object = nullptr,
                              bool hold = false) {
        auto* node = new CallbackNode;
        node->method = [target, member](Args... args) { (target->*member)(args...); };
        node->object = object;
        node->held = hold && object;
        if (node->held) object->addRef();
        return node;
    }
};

// Calls every node from the anchor to the end. The next node is read before each call, so a
// call may take its own node out of the list.
template <class... Args, class... CallArgs>
void callCallbackList(CallbackNode<Args...>* first, CallArgs&&... args) {
    for (CallbackNode<Args...>* node = first; node;) {
        CallbackNode<Args...>* next = node->next;
        if (node->method) node->method(args...);
        node = next;
    }
}

// Frees every node of the list, releasing the objects the nodes hold, and empties the anchor.
template <class... Args>
void freeCallbackList(CallbackNode<Args...>*& first) {
    while (CallbackNode<Args...>* node = first) {
        first = node->next;
        if (node->held && node->object) node->object->release();
        node->object = nullptr;
        node->method = nullptr;
        delete node;
    }
}

}  // namespace tolv
