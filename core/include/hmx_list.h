/* Doubly linked lists of caller-made nodes that carry one data pointer: the
 * unlocked list (HMXNList) for owners that serialise their own use, and the
 * locked list (HMXList) whose changes take its mutex. Both check their links
 * on every insertion. Nodes come from the 24-byte size pool when that size is
 * registered, else from the allocation front. */
#ifndef HMX_LIST_H
#define HMX_LIST_H

#include "hmx_types.h"

HMX_EXTERN_C_BEGIN

typedef struct HMXListNode {
    struct HMXListNode *prev;
    struct HMXListNode *next;
    void *data;
} HMXListNode;
typedef HMXListNode HMXNListNode;

typedef struct HMXNList HMXNList;
typedef struct HMXList HMXList;

HMX_API HMXNList *HMX_NListCreate(void);
/* Frees the list head only, never its nodes. */
HMX_API int HMX_NListDestroy(HMXNList *list);
HMX_API HMXNListNode *HMX_NList_Node_new(void);
HMX_API HMXNListNode *HMX_NList_Node_new_data(void *data);
HMX_API int HMX_NList_Node_delete(HMXNListNode *node);
HMX_API HMXNListNode *HMX_NListGetHead(HMXNList *list);
HMX_API HMXNListNode *HMX_NListGetTail(HMXNList *list);
HMX_API HMXNListNode *HMX_NListGetNext(HMXNList *list, HMXNListNode *node);
HMX_API HMXNListNode *HMX_NListGetPrev(HMXNList *list, HMXNListNode *node);
HMX_API int HMX_NListGetNum(HMXNList *list);
HMX_API int HMX_NListAddTail(HMXNList *list, HMXNListNode *node);
HMX_API int HMX_NListAddHead(HMXNList *list, HMXNListNode *node);
HMX_API int HMX_NListDel(HMXNList *list, HMXNListNode *node);
HMX_API HMXNListNode *HMX_NList_GetNthList(HMXNList *list, int index);
/* Moves node to just before dst. */
HMX_API int HMX_NListMove(HMXNList *list, HMXNListNode *dst, HMXNListNode *node);
HMX_API int HMX_NListMoveToTail(HMXNList *list, HMXNListNode *node);

HMX_API HMXList *HMX_ListCreate(void);
HMX_API int HMX_ListDestroy(HMXList *list);
HMX_API HMXListNode *HMX_List_Node_new(void);
HMX_API HMXListNode *HMX_List_Node_new_data(void *data);
HMX_API int HMX_List_Node_delete(HMXListNode *node);
HMX_API HMXListNode *HMX_ListGetHead(HMXList *list);
HMX_API HMXListNode *HMX_ListGetTail(HMXList *list);
HMX_API HMXListNode *HMX_ListGetNext(HMXList *list, HMXListNode *node);
HMX_API HMXListNode *HMX_ListGetPrev(HMXList *list, HMXListNode *node);
HMX_API int HMX_ListGetNum(HMXList *list);
HMX_API int HMX_ListAddTail(HMXList *list, HMXListNode *node);
HMX_API int HMX_ListAddHead(HMXList *list, HMXListNode *node);
HMX_API int HMX_ListDel(HMXList *list, HMXListNode *node);
HMX_API HMXListNode *HMX_List_GetNthList(HMXList *list, int index);
HMX_API int HMX_ListMove(HMXList *list, HMXListNode *dst, HMXListNode *node);
HMX_API int HMX_ListMoveToTail(HMXList *list, HMXListNode *node);

HMX_EXTERN_C_END

#endif
