import type { Area } from '../core/app.ts';
import { sectionOf } from '../core/seed.ts';
import { registerNotificationRoutes } from './notifications.ts';
import { registerCollections } from './records.ts';

interface SeedNotification {
  user: string;
  organisationId?: string;
  title: string;
  body?: string;
  link?: string;
  resourceType?: string;
  resourceId?: string;
  actor?: string;
}

/** Notifications and each member's notification preferences. */
export const notificationsArea: Area = {
  name: 'notifications',
  collections: registerCollections,
  seed(store, { seed, userId, now }) {
    for (const n of sectionOf<SeedNotification>(seed, 'notifications')) {
      store.notifications.insert({
        userId: userId(n.user), organisationId: n.organisationId ?? null, title: n.title, body: n.body ?? '', link: n.link ?? null,
        resourceType: n.resourceType ?? null, resourceId: n.resourceId ?? null, actorId: n.actor ? userId(n.actor) : null, read: false, createdAt: now,
      });
    }
  },
  register: ({ app, router }) => registerNotificationRoutes(router, app),
};
