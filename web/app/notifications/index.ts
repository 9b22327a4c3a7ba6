export { NotificationRouter } from './notification_router';
export { NotificationToastStack } from './components/notification_toast_stack';
export { NotificationToastCard } from './components/notification_toast_card';
export { InboxView } from './components/inbox_view';
export { useUnreadBadge } from './use_unread_badge';
export {
  routeNotification,
  registerNotificationRoutes,
  type NotificationTarget,
  type NotificationRouteTable,
  type NotificationRule,
  type NotificationRouteFn,
} from './lib/notification_router';
export { NotificationArrivals } from './lib/notification_arrivals';
export { notificationArrivalEffects } from './arrival_effects';
export { presentNotification, notificationAge } from './lib/presentation';
export { rewriteChannelReferences, channelReference, channelIdOfLink } from './lib/channel_references';
export { windowTitle, badgeLabel } from './lib/unread_badge';
export type { NotificationCard, AppNotificationPayload } from './lib/notification_arrivals';
