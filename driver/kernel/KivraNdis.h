/* MinGW-w64's DDK headers for an NDIS 5.1 miniport, with the two faults of
 * their ndis.h worked around here rather than in a copy of it:
 *  - ndis.h declares the request-type enum that ntddndis.h has already
 *    declared; ntddndis.h is read first with its declaration renamed, so
 *    that the one in ndis.h is the only one under the real names;
 *  - ndis.h's declaration of NdisMWanIndicateReceiveComplete lacks the comma
 *    between its parameters; that WAN call is not ours, so the broken
 *    declaration is turned into one of an unused name.
 * For C only: in C++ wdm.h's inline interlocked helpers clash with winnt.h. */
#pragma once

#define NDIS_MINIPORT_DRIVER 1
#define NDIS51_MINIPORT 1

#define _NDIS_REQUEST_TYPE KivraEarlyRequestType
#define NDIS_REQUEST_TYPE KIVRA_EARLY_REQUEST_TYPE
#define PNDIS_REQUEST_TYPE PKIVRA_EARLY_REQUEST_TYPE
#define NdisRequestQueryInformation KivraEarlyQueryInformation
#define NdisRequestSetInformation KivraEarlySetInformation
#define NdisRequestQueryStatistics KivraEarlyQueryStatistics
#define NdisRequestOpen KivraEarlyOpen
#define NdisRequestClose KivraEarlyClose
#define NdisRequestSend KivraEarlySend
#define NdisRequestTransferData KivraEarlyTransferData
#define NdisRequestReset KivraEarlyReset
#define NdisRequestGeneric1 KivraEarlyGeneric1
#define NdisRequestGeneric2 KivraEarlyGeneric2
#define NdisRequestGeneric3 KivraEarlyGeneric3
#define NdisRequestGeneric4 KivraEarlyGeneric4
#include <ntddk.h>
#include <ntddndis.h>
#undef _NDIS_REQUEST_TYPE
#undef NDIS_REQUEST_TYPE
#undef PNDIS_REQUEST_TYPE
#undef NdisRequestQueryInformation
#undef NdisRequestSetInformation
#undef NdisRequestQueryStatistics
#undef NdisRequestOpen
#undef NdisRequestClose
#undef NdisRequestSend
#undef NdisRequestTransferData
#undef NdisRequestReset
#undef NdisRequestGeneric1
#undef NdisRequestGeneric2
#undef NdisRequestGeneric3
#undef NdisRequestGeneric4

#define NdisMWanIndicateReceiveComplete(brokenParameters) KivraUnusedWanDeclaration(void)
#include <ndis.h>
#undef NdisMWanIndicateReceiveComplete

#include <usb.h>
#include <usbioctl.h>
#include <usbdlib.h>
