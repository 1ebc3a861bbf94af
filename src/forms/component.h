#pragma once

#include "forms/types.h"

#include <memory>
#include <string>
#include <vector>

namespace forms {

// Something a form is built of. An owner destroys the components it owns, newest first.
class TComponent : public TObject {
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;

    TComponent* Owner() const { return m_owner; }
    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    // Creates a component owned by this one.
    template<typename T, typename... Args>
    T* Create(Args&&... args)
    {
        auto component = std::make_unique<T>(this, std::forward<Args>(args)...);
        T* raw = component.get();
        m_owned.push_back(std::move(component));
        return raw;
    }

protected:
    // Destroys the owned components now, before the owner's own parts go.
    void DestroyComponents();

private:
    TComponent* m_owner;
    std::string m_name;
    std::vector<std::unique_ptr<TComponent>> m_owned;
};

}
