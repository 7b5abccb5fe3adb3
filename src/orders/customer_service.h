#pragma once

#include "core/base_service.h"
#include "core/provider.h"
#include "orders/customer.h"

#include <QList>

#include <optional>

// One page of the shop's customers.
struct CustomerPage
{
    QList<Customer> customers;
    bool hasNextPage = false;
};

// The backend's customers, for the screens that pick one.
class CustomerService : public BaseService
{
public:
    using BaseService::BaseService;

    static constexpr int kPerPage = 20;

    // page counts from 1; an empty search and no provider ask for everyone.
    QCoro::Task<CustomerPage> getCustomers(int page, std::optional<ProviderEnum> provider, QString search);

    // A 200 body: {"data": [...], "next_page_url": ...} or a plain list;
    // anything else holds no customers.
    static CustomerPage readPage(const QJsonValue &body);
    // The page that holds the block starting at position start.
    static int pageFor(int start) { return start / kPerPage + 1; }
};
