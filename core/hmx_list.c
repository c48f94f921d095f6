/* The unlocked and the locked doubly linked list. Both share one set of
 * link operations; the locked list wraps each in its mutex. */
#include <stdio.h>

#include "hmx_core_priv.h"
#include "hmx_list.h"
#include "hmx_mem.h"
#include "hmx_trace.h"

#define NLIST_MODULE "hmxnlist"
#define LIST_MODULE "hmxlist"

typedef struct ListCore {
    HMXListNode *head;
    HMXListNode *tail;
    int count;
} ListCore;

struct HMXNList {
    ListCore core;
};

struct HMXList {
    ListCore core;
    HMXMutex *mutex;
};

#define LTRACE(module, level, ...) HMX_Trace((module), (level), HMX_SRC_POS, __VA_ARGS__)

static HMXListNode *node_new(const char *module, void *data)
{
    HMXListNode *n = hmx_node_alloc(sizeof(HMXListNode), HMX_SRC_POS);
    if (!n) {
        LTRACE(module, HMX_TRACE_ERROR, "list node alloc failed size(%d)\n",
               (int)sizeof(HMXListNode));
        return NULL;
    }
    n->prev = n->next = NULL;
    n->data = data;
    return n;
}

static int node_delete(const char *module, HMXListNode *node)
{
    if (!node) {
        LTRACE(module, HMX_TRACE_ERROR, "Invalid node\n");
        return -1;
    }
    hmx_node_free(node, sizeof(HMXListNode));
    return 0;
}

static void check_invariants(const char *module, const ListCore *l)
{
    if (l->count > 1 && l->head && !l->head->next)
        LTRACE(module, HMX_TRACE_ERROR, "invalid list handle\n");
    if ((l->head == NULL) != (l->tail == NULL))
        LTRACE(module, HMX_TRACE_ERROR, "invalid list handle\n");
    if (l->tail && l->tail->next)
        LTRACE(module, HMX_TRACE_ERROR, "invalid list handle\n");
}

/* Links node between prev and next after checking that they are neighbours. */
static int link_between(const char *module, HMXListNode *node, HMXListNode *prev,
                        HMXListNode *next)
{
    if (next && next->prev != prev) {
        LTRACE(module, HMX_TRACE_ERROR,
               "list_add corruption. next->prev should be prev (%p), but was %p. (next=%p).\n",
               (void *)prev, (void *)next->prev, (void *)next);
        return -1;
    }
    if (prev && prev->next != next) {
        LTRACE(module, HMX_TRACE_ERROR,
               "list_add corruption. prev->next should be next (%p), but was %p. (prev=%p).\n",
               (void *)next, (void *)prev->next, (void *)prev);
        return -1;
    }
    node->prev = prev;
    node->next = next;
    if (prev)
        prev->next = node;
    if (next)
        next->prev = node;
    return 0;
}

static int core_add_tail(const char *module, ListCore *l, HMXListNode *node)
{
    if (!node) {
        LTRACE(module, HMX_TRACE_ERROR, "Invalid node\n");
        return -1;
    }
    if (link_between(module, node, l->tail, NULL) != 0) {
        LTRACE(module, HMX_TRACE_ERROR, "__list_add failed.\n");
        return -1;
    }
    if (!l->head)
        l->head = node;
    l->tail = node;
    l->count++;
    check_invariants(module, l);
    return 0;
}

static int core_add_head(const char *module, ListCore *l, HMXListNode *node)
{
    if (!node) {
        LTRACE(module, HMX_TRACE_ERROR, "Invalid node\n");
        return -1;
    }
    if (link_between(module, node, NULL, l->head) != 0) {
        LTRACE(module, HMX_TRACE_ERROR, "__list_add failed.\n");
        return -1;
    }
    if (!l->tail)
        l->tail = node;
    l->head = node;
    l->count++;
    check_invariants(module, l);
    return 0;
}

static int core_del(const char *module, ListCore *l, HMXListNode *node)
{
    if (!node) {
        LTRACE(module, HMX_TRACE_ERROR, "Invalid node\n");
        return -1;
    }
    if (l->head == node)
        l->head = node->next;
    if (l->tail == node)
        l->tail = node->prev;
    if (node->prev)
        node->prev->next = node->next;
    if (node->next)
        node->next->prev = node->prev;
    node->prev = node->next = NULL;
    l->count--;
    return 0;
}

static HMXListNode *core_nth(const char *module, const ListCore *l, int index)
{
    if (index < 0 || index > l->count) {
        LTRACE(module, HMX_TRACE_ERROR, "invalid argument index(%d)\n", index);
        return NULL;
    }
    if (index == l->count)
        return NULL;
    HMXListNode *n = l->head;
    for (int i = 0; i < index && n; i++)
        n = n->next;
    if (!n)
        LTRACE(module, HMX_TRACE_ERROR, "critical error. mismatch num of node\n");
    return n;
}

static int core_move(const char *module, ListCore *l, HMXListNode *dst, HMXListNode *node)
{
    if (!dst || !node || dst == node) {
        LTRACE(module, HMX_TRACE_ERROR, "invalid node dst(%x) src(%x)\n",
               (unsigned)(uintptr_t)dst, (unsigned)(uintptr_t)node);
        return -1;
    }
    if (core_del(module, l, node) != 0) {
        LTRACE(module, HMX_TRACE_ERROR, "list del error\n");
        return -1;
    }
    if (link_between(module, node, dst->prev, dst) != 0) {
        LTRACE(module, HMX_TRACE_ERROR, "__list_add failed.\n");
        return -1;
    }
    if (l->head == dst)
        l->head = node;
    l->count++;
    check_invariants(module, l);
    return 0;
}

static int core_move_to_tail(const char *module, ListCore *l, HMXListNode *node)
{
    if (!node) {
        LTRACE(module, HMX_TRACE_ERROR, "Invalid node\n");
        return -1;
    }
    if (l->tail == node) {
        LTRACE(module, HMX_TRACE_DEBUG, "node is already tail\n");
        return 0;
    }
    core_del(module, l, node);
    return core_add_tail(module, l, node);
}

static HMXListNode *core_head(const char *module, const ListCore *l)
{
    if (l->count > 1 && l->head && !l->head->next)
        LTRACE(module, HMX_TRACE_ERROR, "invalid list handle\n");
    return l->head;
}

/* ---- the unlocked list ---- */

#define NLIST_CHECK(list, failure)                                       \
    do {                                                                 \
        if (!(list)) {                                                   \
            LTRACE(NLIST_MODULE, HMX_TRACE_ERROR, "invalid list handle\n"); \
            return failure;                                              \
        }                                                                \
    } while (0)

HMXNList *HMX_NListCreate(void)
{
    HMXNList *l = HMX_MALLOC(sizeof(HMXNList));
    if (!l)
        LTRACE(NLIST_MODULE, HMX_TRACE_ERROR, "list alloc failed size(%d)\n",
               (int)sizeof(HMXNList));
    return l;
}

int HMX_NListDestroy(HMXNList *list)
{
    NLIST_CHECK(list, -1);
    LTRACE(NLIST_MODULE, HMX_TRACE_TRACE, "list free (%x)\n", (unsigned)(uintptr_t)list);
    HMX_FREE(list);
    return 0;
}

HMXNListNode *HMX_NList_Node_new(void)
{
    return node_new(NLIST_MODULE, NULL);
}

HMXNListNode *HMX_NList_Node_new_data(void *data)
{
    return node_new(NLIST_MODULE, data);
}

int HMX_NList_Node_delete(HMXNListNode *node)
{
    return node_delete(NLIST_MODULE, node);
}

HMXNListNode *HMX_NListGetHead(HMXNList *list)
{
    NLIST_CHECK(list, NULL);
    return core_head(NLIST_MODULE, &list->core);
}

HMXNListNode *HMX_NListGetTail(HMXNList *list)
{
    NLIST_CHECK(list, NULL);
    return list->core.tail;
}

HMXNListNode *HMX_NListGetNext(HMXNList *list, HMXNListNode *node)
{
    NLIST_CHECK(list, NULL);
    return node ? node->next : NULL;
}

HMXNListNode *HMX_NListGetPrev(HMXNList *list, HMXNListNode *node)
{
    NLIST_CHECK(list, NULL);
    return node ? node->prev : NULL;
}

int HMX_NListGetNum(HMXNList *list)
{
    NLIST_CHECK(list, 0);
    return list->core.count;
}

int HMX_NListAddTail(HMXNList *list, HMXNListNode *node)
{
    NLIST_CHECK(list, -1);
    return core_add_tail(NLIST_MODULE, &list->core, node);
}

int HMX_NListAddHead(HMXNList *list, HMXNListNode *node)
{
    NLIST_CHECK(list, -1);
    return core_add_head(NLIST_MODULE, &list->core, node);
}

int HMX_NListDel(HMXNList *list, HMXNListNode *node)
{
    NLIST_CHECK(list, -1);
    return core_del(NLIST_MODULE, &list->core, node);
}

HMXNListNode *HMX_NList_GetNthList(HMXNList *list, int index)
{
    NLIST_CHECK(list, NULL);
    return core_nth(NLIST_MODULE, &list->core, index);
}

int HMX_NListMove(HMXNList *list, HMXNListNode *dst, HMXNListNode *node)
{
    NLIST_CHECK(list, -1);
    return core_move(NLIST_MODULE, &list->core, dst, node);
}

int HMX_NListMoveToTail(HMXNList *list, HMXNListNode *node)
{
    NLIST_CHECK(list, -1);
    return core_move_to_tail(NLIST_MODULE, &list->core, node);
}

/* ---- the locked list ---- */

#define LIST_CHECK(list, failure)                                       \
    do {                                                                \
        if (!(list)) {                                                  \
            LTRACE(LIST_MODULE, HMX_TRACE_ERROR, "invalid list handle\n"); \
            return failure;                                             \
        }                                                               \
    } while (0)

/* A list whose mutex could not be made works unlocked (the lock calls then
 * refuse a NULL handle and do nothing). */
#define LOCKED(list, expr)                                  \
    ({                                                      \
        HMX_MutexLock((list)->mutex, HMX_WAIT_FOREVER);     \
        __typeof__(expr) result_ = (expr);                  \
        HMX_MutexUnLock((list)->mutex);                     \
        result_;                                            \
    })

HMXList *HMX_ListCreate(void)
{
    HMXList *l = HMX_MALLOC(sizeof(HMXList));
    if (!l) {
        LTRACE(LIST_MODULE, HMX_TRACE_ERROR, "list alloc failed size(%d)\n", (int)sizeof(HMXList));
        return NULL;
    }
    l->mutex = HMX_MutexCreate();
    return l;
}

int HMX_ListDestroy(HMXList *list)
{
    LIST_CHECK(list, -1);
    LTRACE(LIST_MODULE, HMX_TRACE_TRACE, "list free (%x)\n", (unsigned)(uintptr_t)list);
    HMX_MutexDestroy(list->mutex);
    HMX_FREE(list);
    return 0;
}

HMXListNode *HMX_List_Node_new(void)
{
    return node_new(LIST_MODULE, NULL);
}

HMXListNode *HMX_List_Node_new_data(void *data)
{
    return node_new(LIST_MODULE, data);
}

int HMX_List_Node_delete(HMXListNode *node)
{
    return node_delete(LIST_MODULE, node);
}

HMXListNode *HMX_ListGetHead(HMXList *list)
{
    LIST_CHECK(list, NULL);
    return LOCKED(list, core_head(LIST_MODULE, &list->core));
}

HMXListNode *HMX_ListGetTail(HMXList *list)
{
    LIST_CHECK(list, NULL);
    return LOCKED(list, list->core.tail);
}

HMXListNode *HMX_ListGetNext(HMXList *list, HMXListNode *node)
{
    LIST_CHECK(list, NULL);
    return node ? LOCKED(list, node->next) : NULL;
}

HMXListNode *HMX_ListGetPrev(HMXList *list, HMXListNode *node)
{
    LIST_CHECK(list, NULL);
    return node ? LOCKED(list, node->prev) : NULL;
}

int HMX_ListGetNum(HMXList *list)
{
    LIST_CHECK(list, 0);
    return LOCKED(list, list->core.count);
}

int HMX_ListAddTail(HMXList *list, HMXListNode *node)
{
    LIST_CHECK(list, -1);
    return LOCKED(list, core_add_tail(LIST_MODULE, &list->core, node));
}

int HMX_ListAddHead(HMXList *list, HMXListNode *node)
{
    LIST_CHECK(list, -1);
    return LOCKED(list, core_add_head(LIST_MODULE, &list->core, node));
}

int HMX_ListDel(HMXList *list, HMXListNode *node)
{
    LIST_CHECK(list, -1);
    return LOCKED(list, core_del(LIST_MODULE, &list->core, node));
}

HMXListNode *HMX_List_GetNthList(HMXList *list, int index)
{
    LIST_CHECK(list, NULL);
    return LOCKED(list, core_nth(LIST_MODULE, &list->core, index));
}

/* One lock over the whole move: nobody sees the list without the node. */
int HMX_ListMove(HMXList *list, HMXListNode *dst, HMXListNode *node)
{
    LIST_CHECK(list, -1);
    return LOCKED(list, core_move(LIST_MODULE, &list->core, dst, node));
}

int HMX_ListMoveToTail(HMXList *list, HMXListNode *node)
{
    LIST_CHECK(list, -1);
    return LOCKED(list, core_move_to_tail(LIST_MODULE, &list->core, node));
}

static HMXListNode *core_pop_head(ListCore *l)
{
    HMXListNode *n = l->head;
    if (n)
        core_del(LIST_MODULE, l, n);
    return n;
}

static HMXListNode *core_take(ListCore *l, void *data)
{
    for (HMXListNode *n = l->head; n; n = n->next) {
        if (n->data == data) {
            core_del(LIST_MODULE, l, n);
            return n;
        }
    }
    return NULL;
}

HMXListNode *hmx_list_pop_head(HMXList *list)
{
    LIST_CHECK(list, NULL);
    return LOCKED(list, core_pop_head(&list->core));
}

HMXListNode *hmx_list_take(HMXList *list, void *data)
{
    LIST_CHECK(list, NULL);
    return LOCKED(list, core_take(&list->core, data));
}
