// The global form pointers (`ClientListForm`, `CustomerForm` ...) point at a form only while
// it is shown. A FormPointerScope sets one for the life of a block and puts back what it held
// before, however the block is left (a return, an exception), so no pointer is left dangling
// at a form that is gone.
//
// Use:
//     TClientListForm list(this);
//     ui::FormPointerScope scope(ClientListForm, &list);
//     ui::showModal(list);
// For a form that sets the pointer to itself while it lives, make the scope a member.
#pragma once

namespace ui {

template <class T>
class FormPointerScope {
public:
    FormPointerScope(T*& pointer, T* form)
        : pointer_(pointer)
        , form_(form)
        , previous_(pointer)
    {
        pointer_ = form;
    }
    // Another form that took the pointer over meanwhile keeps it.
    ~FormPointerScope()
    {
        if (pointer_ == form_)
            pointer_ = previous_;
    }
    FormPointerScope(const FormPointerScope&) = delete;
    FormPointerScope& operator=(const FormPointerScope&) = delete;

private:
    T*& pointer_;
    T* form_;
    T* previous_;
};

} // namespace ui
