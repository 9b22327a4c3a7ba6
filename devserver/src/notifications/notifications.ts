import type { App } from '../core/app.ts';
import { notFound } from '../core/http.ts';
import { authenticate, optionalOrganisationAccess } from '../auth/guard.ts';
import type { Router } from '../core/router.ts';
import type { Notification, NotificationPreference } from './records.ts';
import { Fields } from '../core/validate.ts';

const MAX_LIMIT = 1000;
const DEFAULT_PREFERENCE = { inApp: true, desktop: true, email: false, push: false };

export function publicNotification(n: Notification) {
  const { userId: _user, ...rest } = n;
  return rest;
}

/** Stores a notification for a user and delivers it live to the user's sockets. */
export function notify(app: App, input: Omit<Notification, 'id' | 'read' | 'createdAt'>): Notification {
  const notification = app.store.notifications.insert({ ...input, read: false, createdAt: new Date().toISOString() });
  app.hub.toUser(notification.userId, 'notification.created', publicNotification(notification));
  return notification;
}

/** The member's notifications (across organisations: links may lead to another one) and preferences. */
export function registerNotificationRoutes(router: Router, app: App): void {
  const { store } = app;

  async function caller(ctx: Parameters<Parameters<Router['get']>[1]>[0]) {
    const who = await authenticate(app, ctx);
    optionalOrganisationAccess(app, ctx, who); // a header naming a foreign organisation is still a 403
    return who.user;
  }

  router.get('/notifications', async (ctx) => {
    const user = await caller(ctx);
    const unread = ctx.query.get('unread') === 'true';
    const limit = Math.min(MAX_LIMIT, Math.max(1, Number.parseInt(ctx.query.get('limit') ?? '50', 10) || 50));
    return store.notifications
      .list((n) => n.userId === user.id && (!unread || !n.read))
      .sort((a, b) => b.createdAt.localeCompare(a.createdAt))
      .slice(0, limit)
      .map(publicNotification);
  });

  router.get('/notifications/count/unread', async (ctx) => {
    const user = await caller(ctx);
    return { count: store.notifications.count((n) => n.userId === user.id && !n.read) };
  });

  router.patch('/notifications/read-all', async (ctx) => {
    const user = await caller(ctx);
    for (const n of store.notifications.list((n) => n.userId === user.id && !n.read)) store.notifications.update(n.id, { read: true });
    return undefined;
  });

  router.patch('/notifications/:id/read', async (ctx) => {
    const user = await caller(ctx);
    const n = store.notifications.get(ctx.params.id);
    if (!n || n.userId !== user.id) throw notFound('Notification not found');
    return publicNotification(store.notifications.update(n.id, { read: true })!);
  });

  const preferenceOf = (userId: string, eventType: string) =>
    store.notificationPreferences.find((p) => p.userId === userId && p.eventType === eventType);
  const publicPreference = (eventType: string, p?: NotificationPreference) => ({
    eventType,
    inApp: p?.inApp ?? DEFAULT_PREFERENCE.inApp,
    desktop: p?.desktop ?? DEFAULT_PREFERENCE.desktop,
    email: p?.email ?? DEFAULT_PREFERENCE.email,
    push: p?.push ?? DEFAULT_PREFERENCE.push,
  });

  router.get('/notifications/preferences/:eventType', async (ctx) => {
    const user = await caller(ctx);
    return publicPreference(ctx.params.eventType, preferenceOf(user.id, ctx.params.eventType));
  });

  router.post('/notifications/preferences/:eventType', async (ctx) => {
    const user = await caller(ctx);
    const eventType = ctx.params.eventType;
    const f = new Fields(await ctx.json());
    const changes = { inApp: f.boolean('inApp'), desktop: f.boolean('desktop'), email: f.boolean('email'), push: f.boolean('push') };
    if (eventType.length > 200) f.problem('eventType must be shorter than or equal to 200 characters');
    f.check();
    const next = { ...publicPreference(eventType, preferenceOf(user.id, eventType)) };
    for (const [key, value] of Object.entries(changes)) if (value !== undefined) next[key as keyof typeof changes] = value;
    const existing = preferenceOf(user.id, eventType);
    if (existing) store.notificationPreferences.update(existing.id, next);
    else store.notificationPreferences.insert({ userId: user.id, ...next });
    return next;
  });
}
