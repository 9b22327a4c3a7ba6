import { useMemo, useState } from 'react';
import { Search } from 'lucide-react';
import { Button, Dialog, DialogContent, DialogHeader, DialogTitle, Input, cn } from '@zentrova-one/ui';
import type { Member } from '../../../app/members';
import type { User } from '../../../app/api';
import { humanizeError } from '../../../app/api';
import { getUserDisplayName } from '../../../app/lib';
import { useAppStore } from '../../../app/navigation';
import { effectivePresence, presenceDotClass } from '../../../app/realtime';
import { useAddChannelMembers } from '../../queries';
import type { Channel } from '../../types';
import { ChannelIcon } from './channel_list_column';
import { PARTICIPANTS_TEXT as T } from './channel_screen_text';
import { toggled } from './member_rows';

export interface ParticipantsDialogProps {
  channel: Channel;
  members: Member[];
  users: ReadonlyMap<string, User>;
  viewerId: string | null;
  /** May add people (on a private channel, what the channel settings require). */
  canAdd: boolean;
  close(): void;
}

/** Whether a person matches the search: display name ("you " first for the viewer) or e-mail, ignoring case. */
export function matchesSearch(user: User | undefined, isViewer: boolean, search: string): boolean {
  const needle = search.trim().toLowerCase();
  if (!needle) return true;
  const name = `${isViewer ? 'you ' : ''}${getUserDisplayName(user)}`.toLowerCase();
  return name.includes(needle) || (user?.email ?? '').toLowerCase().includes(needle);
}

function byViewerThenName(viewerId: string | null, users: ReadonlyMap<string, User>) {
  return (a: string, b: string) =>
    a === viewerId ? -1 : b === viewerId ? 1 : getUserDisplayName(users.get(a)).localeCompare(getUserDisplayName(users.get(b)));
}

export function ParticipantsDialog({ channel, members, users, viewerId, canAdd, close }: ParticipantsDialogProps) {
  const [search, setSearch] = useState('');
  const [adding, setAdding] = useState(false);
  const [selected, setSelected] = useState<string[]>([]);
  const [error, setError] = useState<string | null>(null);
  const add = useAddChannelMembers();
  const presence = useAppStore((state) => state.presenceByUser);
  const organisationId = useAppStore((state) => state.organisationId);
  const now = Date.now();

  const inChannel = useMemo(() => new Set(channel.members.map((m) => m.userId)), [channel.members]);
  const sort = byViewerThenName(viewerId, users);
  const visible = (id: string) => matchesSearch(users.get(id), id === viewerId, search);
  const owners = [channel.createdBy].filter((id) => inChannel.has(id) && visible(id));
  const rest = [...inChannel].filter((id) => id !== channel.createdBy && visible(id)).sort(sort);
  const outside = members.map((m) => m.userId).filter((id) => !inChannel.has(id));
  const outsideShown = outside.filter(visible).sort(sort);

  const submit = async () => {
    setError(null);
    try {
      await add.mutateAsync({ channelId: channel.id, memberIds: selected });
      setSelected([]);
      setAdding(false);
    } catch (failure) {
      setError(humanizeError(failure, T.failed));
    }
  };

  const row = (id: string, selectable: boolean) => {
    const user = users.get(id);
    const status = effectivePresence(presence[id], now, organisationId);
    const checked = selected.includes(id);
    const content = (
      <>
        <span className="relative flex size-8 shrink-0 items-center justify-center rounded-full bg-border text-xs font-semibold">
          {getUserDisplayName(user).charAt(0).toUpperCase()}
          <span className={cn('absolute right-0 bottom-0 size-2.5 rounded-full border-2 border-surface-elevated', presenceDotClass(status))} />
        </span>
        <span className="min-w-0 flex-1">
          <span className="block truncate text-sm text-text">{id === viewerId ? T.you : getUserDisplayName(user)}</span>
          {user?.email && <span className="block truncate text-xs text-text-muted">{user.email}</span>}
        </span>
      </>
    );
    return selectable ? (
      <label key={id} className="flex cursor-pointer items-center gap-2 rounded-md px-2 py-1.5 hover:bg-border/40">
        <input type="checkbox" checked={checked} onChange={() => setSelected((ids) => toggled(ids, id))} className="size-4 accent-primary" />
        {content}
      </label>
    ) : (
      <li key={id} className="flex items-center gap-2 px-2 py-1.5">{content}</li>
    );
  };

  return (
    <Dialog open onOpenChange={(open) => !open && close()}>
      <DialogContent>
        <DialogHeader>
          <DialogTitle className="flex items-center gap-2">
            <ChannelIcon type={channel.type} />
            {channel.name}
          </DialogTitle>
        </DialogHeader>
        <label className="relative mb-3 block">
          <Search aria-hidden className="absolute top-2.5 left-2.5 size-4 text-text-muted" />
          <Input aria-label={T.search} placeholder={T.search} value={search} onChange={(e) => setSearch(e.target.value)} className="pl-8" />
        </label>
        {adding ? (
          <div className="flex flex-col gap-3">
            <div className="max-h-72 overflow-y-auto">
              {outside.length === 0 ? (
                <p className="text-sm text-text-muted">{T.everyoneIn}</p>
              ) : outsideShown.length === 0 ? (
                <p className="text-sm text-text-muted">{T.noMatches}</p>
              ) : (
                outsideShown.map((id) => row(id, true))
              )}
            </div>
            {error && <p role="alert" className="text-sm text-error">{error}</p>}
            <div className="flex items-center gap-2">
              <span className="flex-1 text-sm text-text-secondary">{T.selected(selected.length)}</span>
              <Button variant="ghost" onClick={() => { setAdding(false); setSelected([]); }}>{T.cancel}</Button>
              <Button disabled={selected.length === 0 || add.isPending} onClick={() => void submit()}>
                {add.isPending ? T.adding : T.add(selected.length)}
              </Button>
            </div>
          </div>
        ) : (
          <div className="flex flex-col gap-3">
            {owners.length + rest.length === 0 ? (
              <p className="text-sm text-text-muted">{T.noMembers}</p>
            ) : (
              <>
                {owners.length > 0 && (
                  <section>
                    <h3 className="px-2 text-xs font-semibold text-text-muted uppercase">{T.owner}</h3>
                    <ul>{owners.map((id) => row(id, false))}</ul>
                  </section>
                )}
                {rest.length > 0 && (
                  <section>
                    <h3 className="px-2 text-xs font-semibold text-text-muted uppercase">{T.members}</h3>
                    <ul className="max-h-72 overflow-y-auto">{rest.map((id) => row(id, false))}</ul>
                  </section>
                )}
              </>
            )}
            {canAdd && (
              <div className="flex justify-end">
                <Button onClick={() => setAdding(true)}>{T.addParticipants}</Button>
              </div>
            )}
          </div>
        )}
      </DialogContent>
    </Dialog>
  );
}
