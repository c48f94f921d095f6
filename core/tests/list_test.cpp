#include <gtest/gtest.h>

#include "TraceCapture.h"
#include "hmx_list.h"
#include "hmx_smem.h"

namespace {

int tag[8];

// Both families have the same operations; the tests run over each.
struct NList {
    using List = HMXNList;
    static List *create() { return HMX_NListCreate(); }
    static int destroy(List *l) { return HMX_NListDestroy(l); }
    static HMXListNode *node(void *d) { return HMX_NList_Node_new_data(d); }
    static int del_node(HMXListNode *n) { return HMX_NList_Node_delete(n); }
    static int add_tail(List *l, HMXListNode *n) { return HMX_NListAddTail(l, n); }
    static int add_head(List *l, HMXListNode *n) { return HMX_NListAddHead(l, n); }
    static int del(List *l, HMXListNode *n) { return HMX_NListDel(l, n); }
    static HMXListNode *nth(List *l, int i) { return HMX_NList_GetNthList(l, i); }
    static HMXListNode *head(List *l) { return HMX_NListGetHead(l); }
    static HMXListNode *tail(List *l) { return HMX_NListGetTail(l); }
    static HMXListNode *next(List *l, HMXListNode *n) { return HMX_NListGetNext(l, n); }
    static HMXListNode *prev(List *l, HMXListNode *n) { return HMX_NListGetPrev(l, n); }
    static int num(List *l) { return HMX_NListGetNum(l); }
    static int move(List *l, HMXListNode *d, HMXListNode *n) { return HMX_NListMove(l, d, n); }
    static int move_tail(List *l, HMXListNode *n) { return HMX_NListMoveToTail(l, n); }
    static constexpr const char *filter = "hmxnlist:3";
};

struct LList {
    using List = HMXList;
    static List *create() { return HMX_ListCreate(); }
    static int destroy(List *l) { return HMX_ListDestroy(l); }
    static HMXListNode *node(void *d) { return HMX_List_Node_new_data(d); }
    static int del_node(HMXListNode *n) { return HMX_List_Node_delete(n); }
    static int add_tail(List *l, HMXListNode *n) { return HMX_ListAddTail(l, n); }
    static int add_head(List *l, HMXListNode *n) { return HMX_ListAddHead(l, n); }
    static int del(List *l, HMXListNode *n) { return HMX_ListDel(l, n); }
    static HMXListNode *nth(List *l, int i) { return HMX_List_GetNthList(l, i); }
    static HMXListNode *head(List *l) { return HMX_ListGetHead(l); }
    static HMXListNode *tail(List *l) { return HMX_ListGetTail(l); }
    static HMXListNode *next(List *l, HMXListNode *n) { return HMX_ListGetNext(l, n); }
    static HMXListNode *prev(List *l, HMXListNode *n) { return HMX_ListGetPrev(l, n); }
    static int num(List *l) { return HMX_ListGetNum(l); }
    static int move(List *l, HMXListNode *d, HMXListNode *n) { return HMX_ListMove(l, d, n); }
    static int move_tail(List *l, HMXListNode *n) { return HMX_ListMoveToTail(l, n); }
    static constexpr const char *filter = "hmxlist:3";
};

template <typename F>
class ListTest : public ::testing::Test {
protected:
    typename F::List *list = nullptr;
    HMXListNode *n[3] = {};
    void SetUp() override
    {
        list = F::create();
        ASSERT_NE(list, nullptr);
        for (int i = 0; i < 3; i++) {
            n[i] = F::node(&tag[i]);
            ASSERT_NE(n[i], nullptr);
            ASSERT_EQ(F::add_tail(list, n[i]), 0);
        }
    }
    void TearDown() override
    {
        HMXListNode *x;
        while ((x = F::head(list))) {
            F::del(list, x);
            F::del_node(x);
        }
        EXPECT_EQ(F::destroy(list), 0);
    }
    // The data of every node from head to tail, and back from the tail.
    std::vector<int> order()
    {
        std::vector<int> forward, backward;
        for (HMXListNode *x = F::head(list); x; x = F::next(list, x))
            forward.push_back(static_cast<int *>(x->data) - tag);
        for (HMXListNode *x = F::tail(list); x; x = F::prev(list, x))
            backward.insert(backward.begin(), static_cast<int *>(x->data) - tag);
        EXPECT_EQ(forward, backward);
        EXPECT_EQ(F::num(list), static_cast<int>(forward.size()));
        return forward;
    }
};

using Families = ::testing::Types<NList, LList>;
TYPED_TEST_SUITE(ListTest, Families);

TYPED_TEST(ListTest, TakesTheNthNode)
{
    using F = TypeParam;
    EXPECT_EQ(F::nth(this->list, 0), this->n[0]);
    EXPECT_EQ(F::nth(this->list, 2), this->n[2]);
    TraceCapture trace(F::filter);
    EXPECT_EQ(F::nth(this->list, 3), nullptr);
    EXPECT_FALSE(trace.saw("invalid argument index"));
    EXPECT_EQ(F::nth(this->list, 4), nullptr);
    EXPECT_TRUE(trace.saw("invalid argument index(4)\n"));
}

TYPED_TEST(ListTest, AddsAtBothEndsAndDeletes)
{
    using F = TypeParam;
    HMXListNode *h = F::node(&tag[3]);
    ASSERT_EQ(F::add_head(this->list, h), 0);
    EXPECT_EQ(this->order(), (std::vector<int>{3, 0, 1, 2}));
    EXPECT_EQ(F::del(this->list, this->n[1]), 0);
    EXPECT_EQ(this->n[1]->next, nullptr);
    EXPECT_EQ(this->n[1]->prev, nullptr);
    EXPECT_EQ(this->order(), (std::vector<int>{3, 0, 2}));
    F::del_node(this->n[1]);
}

TYPED_TEST(ListTest, DeletingTheOnlyNodeEmptiesTheList)
{
    using F = TypeParam;
    for (int i = 0; i < 2; i++) {
        F::del(this->list, this->n[i]);
        F::del_node(this->n[i]);
    }
    EXPECT_EQ(F::del(this->list, this->n[2]), 0);
    EXPECT_EQ(F::head(this->list), nullptr);
    EXPECT_EQ(F::tail(this->list), nullptr);
    EXPECT_EQ(F::num(this->list), 0);
    F::del_node(this->n[2]);
}

TYPED_TEST(ListTest, MovesNodes)
{
    using F = TypeParam;
    // The tail before the head: new head, and its old predecessor is the tail.
    EXPECT_EQ(F::move(this->list, this->n[0], this->n[2]), 0);
    EXPECT_EQ(this->order(), (std::vector<int>{2, 0, 1}));
    EXPECT_EQ(F::tail(this->list), this->n[1]);
    EXPECT_EQ(F::move(this->list, this->n[1], this->n[2]), 0);
    EXPECT_EQ(this->order(), (std::vector<int>{0, 2, 1}));
    EXPECT_EQ(F::move_tail(this->list, this->n[0]), 0);
    EXPECT_EQ(this->order(), (std::vector<int>{2, 1, 0}));
    TraceCapture trace(F::filter);
    EXPECT_EQ(F::move_tail(this->list, this->n[0]), 0);
    EXPECT_TRUE(trace.saw("node is already tail\n"));
    EXPECT_EQ(this->order(), (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(F::move(this->list, nullptr, this->n[0]), -1);
    EXPECT_TRUE(trace.saw("invalid node dst("));
}

TYPED_TEST(ListTest, RefusesToLinkNodesThatAreNotNeighbours)
{
    using F = TypeParam;
    HMXListNode *x = F::node(&tag[4]);
    HMXListNode stray = {};
    TraceCapture trace(F::filter);

    this->n[2]->next = &stray; // a tail that claims a successor
    EXPECT_EQ(F::add_tail(this->list, x), -1);
    EXPECT_TRUE(trace.saw("list_add corruption. prev->next should be next"));
    this->n[2]->next = nullptr;

    this->n[0]->prev = &stray; // a head that claims a predecessor
    EXPECT_EQ(F::add_head(this->list, x), -1);
    EXPECT_TRUE(trace.saw("list_add corruption. next->prev should be prev"));
    this->n[0]->prev = nullptr;

    EXPECT_TRUE(trace.saw("__list_add failed.\n"));
    EXPECT_EQ(this->order(), (std::vector<int>{0, 1, 2}));
    F::del_node(x);
}

TEST(List, NullListsAreRefused)
{
    TraceCapture trace("hmxnlist:1,hmxlist:1");
    EXPECT_EQ(HMX_NListAddTail(nullptr, nullptr), -1);
    EXPECT_EQ(HMX_NListGetHead(nullptr), nullptr);
    EXPECT_EQ(HMX_NListGetNum(nullptr), 0);
    EXPECT_EQ(HMX_ListDel(nullptr, nullptr), -1);
    EXPECT_EQ(HMX_List_GetNthList(nullptr, 0), nullptr);
    EXPECT_EQ(HMX_ListGetNum(nullptr), 0);
    EXPECT_EQ(HMX_NList_Node_delete(nullptr), -1);
    EXPECT_TRUE(trace.saw("invalid list handle\n"));
    EXPECT_TRUE(trace.saw("Invalid node\n"));
}

TEST(List, NodesComeFromTheSizePoolWhenItsSizeIsRegistered)
{
    HMX_SMalloc_Init();
    ASSERT_EQ(HMX_SMalloc_Register(24, "nodes"), 0);
    HMXNListNode *a = HMX_NList_Node_new_data(&tag[0]);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->data, &tag[0]);
    EXPECT_EQ(HMX_NList_Node_delete(a), 0);
    // Given back to the pool, the block is handed out again.
    HMXNListNode *b = HMX_NList_Node_new();
    EXPECT_EQ(b, a);
    EXPECT_EQ(b->data, nullptr);
    HMX_NList_Node_delete(b);
    EXPECT_EQ(HMX_SMalloc_UnRegister(24), 0);
    HMXNListNode *c = HMX_NList_Node_new();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(HMX_NList_Node_delete(c), 0);
    HMX_SMalloc_Deinit();
}

} // namespace
