export { isDesktopShell, invoke, invokeWithBody, listen, type Unlisten } from './shell';
export { http, sql, clipboard, opener, dialog, updater, process, type SqlValue, type UpdateMetadata, type DialogKind } from './plugins';
export { copyToClipboard } from './clipboard';
export { useConfirm, CONFIRM_DIALOG_TEXT, nativeConfirm, type ConfirmRequest } from './confirm_dialog';
export { openExternalUrl, openableUrl } from './external_url';
export {
  startScreenShare,
  stopScreenShare,
  createScreenFrameStream,
  screenShareUsers,
  type ScreenFrameStream,
} from './screen_share';
export { routeDeepLink, linkId, type DeepLinkAction } from './deep_links';
export { handleDeepLinks, startDeepLinkRouting, appDeepLinkTargets, type DeepLinkTargets } from './deep_link_router';
export { DeepLinkRouter, useDeepLinks, type DeepLinkHandlers } from './deep_link_router_view';
export { beginConnectFlow, acceptConnectFlow, type ConnectFlowKind } from './connect_flows';
export { extractMeetingJoinToken } from './meeting_join_token';
export { PROVIDER_CONNECT_ERROR_REASONS, PENDING_EMAIL_CONNECT_KEY } from './deep_link_texts';
export { devicePlatform, desktopSystem, formFactor, getPrivacySettingsHint, type DevicePlatform, type DesktopSystem, type FormFactor } from './device';
export { useViewport, readViewport, type Viewport } from './use_viewport';
