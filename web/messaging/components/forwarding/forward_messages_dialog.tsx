import { useEffect, useMemo, useState } from 'react';
import { Check, Hash, Lock } from 'lucide-react';
import { Button, Dialog, DialogContent, DialogHeader, DialogTitle, Input, UserAvatar, cn } from '@zentrova-one/ui';
import type { User } from '../../../app/api';
import { getChannelDisplayName } from '../../../app/lib';
import { usersRecord } from '../../lib/author_label';
import type { Channel } from '../../types';
import { FORWARD_TEXT } from './forward_text';

export interface ForwardMessagesDialogProps {
  open: boolean;
  channels: Channel[];
  viewerId: string | null;
  users: ReadonlyMap<string, User>;
  pending: boolean;
  /** Recipients in the order they were chosen. */
  forward(channelIds: string[]): void;
  close(): void;
}

interface Recipient {
  channel: Channel;
  name: string;
  /** The other member of a one-to-one conversation. */
  other: User | null;
  detail: string;
}

function recipientOf(channel: Channel, viewerId: string | null, users: ReadonlyMap<string, User>, byId: Record<string, User>): Recipient {
  const name = getChannelDisplayName(channel, viewerId, byId);
  const others = channel.members.filter((m) => m.userId !== viewerId);
  if (channel.type === 'direct' && others.length === 1) {
    const other = users.get(others[0]!.userId) ?? null;
    return { channel, name, other, detail: other?.email || FORWARD_TEXT.directMessage };
  }
  return { channel, name, other: null, detail: `${channel.members.length}${FORWARD_TEXT.members}` };
}

/** "Forward messages to": search every conversation, choose one or more, forward. */
export function ForwardMessagesDialog({ open, channels, viewerId, users, pending, forward, close }: ForwardMessagesDialogProps) {
  const [search, setSearch] = useState('');
  const [chosen, setChosen] = useState<string[]>([]);
  useEffect(() => {
    if (!open) return;
    setSearch('');
    setChosen([]);
  }, [open]);

  const recipients = useMemo(() => {
    const byId = usersRecord(users) as Record<string, User>;
    return channels.map((c) => recipientOf(c, viewerId, users, byId));
  }, [channels, viewerId, users]);
  const wanted = search.trim().toLowerCase();
  const shown = wanted ? recipients.filter((r) => r.name.toLowerCase().includes(wanted)) : recipients;
  const toggle = (id: string) => setChosen((list) => (list.includes(id) ? list.filter((c) => c !== id) : [...list, id]));

  return (
    <Dialog open={open} onOpenChange={(next) => !next && close()}>
      <DialogContent className="max-w-md">
        <DialogHeader>
          <DialogTitle>{FORWARD_TEXT.dialogTitle}</DialogTitle>
        </DialogHeader>
        <div className="grid gap-3">
          <Input aria-label={FORWARD_TEXT.search} placeholder={FORWARD_TEXT.search} value={search} onChange={(e) => setSearch(e.target.value)} />
          <div className="text-xs font-semibold tracking-wide text-text-muted uppercase">{FORWARD_TEXT.recipients}</div>
          <ul role="listbox" aria-multiselectable aria-label={FORWARD_TEXT.recipients} className="-mx-2 max-h-72 overflow-y-auto">
            {shown.map((r) => {
              const selected = chosen.includes(r.channel.id);
              return (
                <li key={r.channel.id} role="option" aria-selected={selected} tabIndex={0}
                  onClick={() => toggle(r.channel.id)}
                  onKeyDown={(e) => (e.key === 'Enter' || e.key === ' ') && (e.preventDefault(), toggle(r.channel.id))}
                  className={cn('flex cursor-pointer items-center gap-3 rounded-md px-2 py-2 hover:bg-border/50', selected && 'bg-primary/10')}>
                  <RecipientAvatar recipient={r} />
                  <div className="min-w-0 flex-1">
                    <div className="truncate text-sm font-medium text-text">{r.name}</div>
                    <div className="truncate text-xs text-text-muted">{r.detail}</div>
                  </div>
                  <span aria-hidden className={cn('flex size-5 items-center justify-center rounded border border-border', selected && 'border-primary bg-primary text-white')}>
                    {selected && <Check className="size-3.5" />}
                  </span>
                </li>
              );
            })}
            {shown.length === 0 && <li className="px-2 py-3 text-sm text-text-muted">{FORWARD_TEXT.none}</li>}
          </ul>
          <div className="flex justify-end gap-2">
            <Button variant="secondary" onClick={close}>{FORWARD_TEXT.cancel}</Button>
            <Button disabled={chosen.length === 0 || pending} onClick={() => forward(chosen)}>
              {chosen.length ? `${FORWARD_TEXT.forward} (${chosen.length})` : FORWARD_TEXT.forward}
            </Button>
          </div>
        </div>
      </DialogContent>
    </Dialog>
  );
}

function RecipientAvatar({ recipient }: { recipient: Recipient }) {
  if (recipient.other) return <UserAvatar user={recipient.other} className="size-8" />;
  const { channel, name } = recipient;
  const look = 'flex size-8 shrink-0 items-center justify-center rounded-full bg-primary/10 text-sm font-semibold text-primary';
  if (channel.type === 'direct') return <span aria-hidden className={look}>{(name[0] ?? '?').toUpperCase()}</span>;
  const Icon = channel.type === 'private' ? Lock : Hash;
  return <span aria-hidden className={look}><Icon className="size-4" /></span>;
}
