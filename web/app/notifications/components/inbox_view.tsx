import { useMemo, useState } from 'react';
import { useQueryClient } from '@tanstack/react-query';
import { Button, cn } from '@zentrova-one/ui';
import type { AppNotification } from '../../api';
import { getUserDisplayName } from '../../lib';
import {
  useUsers,
  useMarkAllNotificationsRead,
  useMarkNotificationRead,
  useNotificationCounts,
  useNotifications,
  useActiveOrganisationKey,
  channelKeys,
} from '../../query';
import { clock } from '../../platform';
import type { ChannelLike } from '../lib/channel_references';
import { notificationAge, presentNotification } from '../lib/presentation';
import { NotificationRouter } from '../notification_router';
import { INBOX_FILTERS, NOTIFICATION_TEXT } from './texts';

type Filter = (typeof INBOX_FILTERS)[number]['id'];

const isUnread = (n: AppNotification) => !n.readAt && n.read !== true;
const text = (value: unknown) => (typeof value === 'string' ? value : null);

/** The inbox view: unread total, filters, the 50 newest notifications; a click marks read and opens. */
export function InboxView() {
  const [unreadOnly, setUnreadOnly] = useState(false);
  const [filter, setFilter] = useState<Filter>('all');
  const list = useNotifications(unreadOnly);
  const counts = useNotificationCounts().data;
  const markRead = useMarkNotificationRead();
  const markAll = useMarkAllNotificationsRead();
  const client = useQueryClient();
  const org = useActiveOrganisationKey();
  const channels = client.getQueryData<ChannelLike[]>(channelKeys.list(org));
  const items = useMemo(() => list.data ?? [], [list.data]);
  const actorIds = useMemo(() => [...new Set(items.map((n) => text(n.actorId)).filter((id): id is string => !!id))], [items]);
  const users = useUsers(actorIds).data ?? [];
  const nameOf = (id: string | null) => {
    const user = id ? users.find((u) => u.id === id) : undefined;
    return user ? getUserDisplayName(user) : null;
  };
  const types = INBOX_FILTERS.find((f) => f.id === filter)?.types ?? null;
  const shown = items.filter((n) => !types || (types as readonly string[]).includes(n.resourceType ?? ''));
  const now = clock().now();

  const open = (n: AppNotification) => {
    if (isUnread(n)) markRead.mutate(n.id);
    NotificationRouter.open(text(n.link), n.resourceType, channels);
  };

  return (
    <section className="flex h-full flex-col gap-3 p-4 text-text" data-testid="inbox">
      <header className="flex items-center gap-3">
        <h1 className="text-lg font-semibold">{NOTIFICATION_TEXT.inbox}</h1>
        <span data-testid="inbox-total" className="rounded-full bg-surface-elevated px-2 text-sm">{counts?.total ?? 0}</span>
        <div className="ml-auto flex items-center gap-2">
          <Button size="sm" variant="ghost" onClick={() => setUnreadOnly((v) => !v)}>
            {unreadOnly ? NOTIFICATION_TEXT.unread : NOTIFICATION_TEXT.allStates}
          </Button>
          <Button size="sm" disabled={markAll.isPending} onClick={() => markAll.mutate()}>
            {NOTIFICATION_TEXT.markAllRead}
          </Button>
        </div>
      </header>
      <nav className="flex gap-2">
        {INBOX_FILTERS.map((f) => {
          const n = f.types ? f.types.reduce((sum, t) => sum + (counts?.counts[t] ?? 0), 0) : (counts?.total ?? 0);
          return (
            <button
              key={f.id}
              type="button"
              onClick={() => setFilter(f.id)}
              className={cn('rounded-full border border-border px-3 py-0.5 text-sm', filter === f.id && 'bg-primary text-primary-foreground')}
            >
              {f.label}
              {n > 0 ? ` ${n}` : ''}
            </button>
          );
        })}
      </nav>
      {list.isLoading ? (
        <p>{NOTIFICATION_TEXT.loading}</p>
      ) : shown.length === 0 ? (
        <div className="py-10 text-center">
          <p className="font-medium">{NOTIFICATION_TEXT.empty}</p>
          <p className="text-sm text-text-muted">{NOTIFICATION_TEXT.emptyDetail}</p>
        </div>
      ) : (
        <ul className="flex flex-col divide-y divide-border overflow-y-auto">
          {shown.map((n) => {
            const actor = nameOf(text(n.actorId));
            const { title, body } = presentNotification({ title: text(n.title), body: text(n.body), link: text(n.link) }, actor, channels);
            return (
              <li key={n.id}>
                <button
                  type="button"
                  onClick={() => open(n)}
                  className={cn('flex w-full items-start gap-3 border-l-2 px-3 py-2 text-left', isUnread(n) ? 'border-primary' : 'border-transparent')}
                >
                  <span className="flex size-8 shrink-0 items-center justify-center rounded-full bg-surface-elevated text-sm font-semibold">
                    {actor?.[0]?.toUpperCase() ?? '?'}
                  </span>
                  <span className="min-w-0 flex-1">
                    <span className="block font-medium">{title}</span>
                    {body ? <span className="block text-sm text-text-muted">{body}</span> : null}
                  </span>
                  <span className="text-xs text-text-muted">{notificationAge(text(n.createdAt) ?? undefined, now)}</span>
                  {isUnread(n) ? <span aria-hidden className="mt-1 size-2 rounded-full bg-primary" /> : null}
                </button>
              </li>
            );
          })}
        </ul>
      )}
    </section>
  );
}
