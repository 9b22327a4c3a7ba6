/** Records of notifications: the notifications and each member's preferences. */
import { Collection } from '../core/collection.ts';
import type { Store } from '../core/store.ts';

export interface Notification {
  id: string;
  userId: string;
  organisationId: string | null;
  title: string;
  body: string;
  link: string | null;
  resourceType: string | null;
  resourceId: string | null;
  actorId: string | null;
  read: boolean;
  createdAt: string;
}

export interface NotificationPreference {
  id: string;
  userId: string;
  eventType: string;
  inApp: boolean;
  desktop: boolean;
  email: boolean;
  push: boolean;
}

declare module '../core/store.ts' {
  interface Collections {
    notifications: Collection<Notification>;
    notificationPreferences: Collection<NotificationPreference>;
  }
}

export function registerCollections(store: Store): void {
  store.add('notifications', new Collection<Notification>());
  store.add('notificationPreferences', new Collection<NotificationPreference>());
}
