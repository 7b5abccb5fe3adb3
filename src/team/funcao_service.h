/*
 * Gives callers awaitable calls to list, create, update and delete roles, each returning what the
 * backend answered.
 */
#pragma once

#include "core/base_service.h"
#include "team/funcao.h"

// The owner's roles on the backend.
class FuncaoService : public BaseService
{
public:
    using BaseService::BaseService;

    QCoro::Task<FuncoesDaConta> getFuncoes();
    QCoro::Task<Funcao> createFuncao(Funcao funcao);
    QCoro::Task<Funcao> updateFuncao(Funcao funcao);
    QCoro::Task<> deleteFuncao(qint64 id);
};
