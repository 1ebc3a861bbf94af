/*
 * Records a component's owner and empties its owned list from the back.
 */
#include "forms/component.h"

namespace forms {

TComponent::TComponent(TComponent* owner)
    : m_owner(owner)
{
}

TComponent::~TComponent()
{
    DestroyComponents();
}

void TComponent::DestroyComponents()
{
    while (!m_owned.empty())
        m_owned.pop_back();
}

}
