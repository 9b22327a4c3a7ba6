import { useMemo, useState } from 'react';
import { cn } from '@zentrova-one/ui';
import { usePeople } from '../../../app/members';
import { EmptyDetails, Fact, FileList, LinkList, Muted, PanelHeader, PersonRow, Section, detailsDate, linksIn } from '../../../app/details';
import { useAppStore } from '../../../app/navigation';
import { usePermissionContext } from '../../../app/permissions';
import { useResourceFiles } from '../../../app/query';
import { useAddChannelModerator, useChannels, useMessages, usePinnedMessages, useRemoveChannelModerator } from '../../queries';
import { moderationAction, pinnedPreview } from './details_rules';

export const CHANNEL_DETAILS_TEXT = {
  noChannel: 'No channel',
  selectChannel: 'Select a channel to see its details.',
  subtitle: (type: string, n: number) => `${type} channel · ${n} members`,
  about: 'About',
  members: (n: number) => `Members (${n})`,
  files: 'Files',
  links: 'Links',
  createdBy: 'Created by',
  on: 'on ',
  type: 'Type',
  pinned: 'Pinned messages',
  pinnedCount: (n: number) => `${n} pinned`,
  pinnedSection: 'Pinned Messages',
  noPinned: 'No pinned messages yet.',
  recentFiles: 'Recent Files',
  viewAll: 'View all',
  noFiles: 'No files shared in this channel.',
  noLinks: 'No links shared in this channel.',
  moderator: 'Moderator',
  demote: 'Demote',
};
const T = CHANNEL_DETAILS_TEXT;
type Tab = 'about' | 'members' | 'files' | 'links';
const RECENT_FILES = 5;

/** The active channel (else the first that is not direct): about, members, files and links. */
export function ChannelDetails() {
  const activeChannelId = useAppStore((s) => s.activeChannelId);
  const { user } = usePermissionContext();
  const channels = useChannels();
  const channel = useMemo(() => {
    const rooms = (channels.data ?? []).filter((c) => c.type !== 'direct');
    return rooms.find((c) => c.id === activeChannelId) ?? rooms[0];
  }, [channels.data, activeChannelId]);
  const [tab, setTab] = useState<Tab>('about');
  const people = usePeople(useMemo(() => channel?.members.map((m) => m.userId) ?? [], [channel]));
  const pinned = usePinnedMessages(channel?.id);
  const { messages } = useMessages(channel?.id);
  const files = useResourceFiles('channel', channel?.id);
  const promote = useAddChannelModerator();
  const demote = useRemoveChannelModerator();

  if (!channel) return (<><PanelHeader title="Details" /><EmptyDetails title={T.noChannel} text={T.selectChannel} /></>);

  const fileList = [...(files.data ?? [])].sort((a, b) => String(b.createdAt ?? '').localeCompare(String(a.createdAt ?? '')));
  const links = linksIn(messages);
  const myRole = channel.members.find((m) => m.userId === user?.id)?.role;
  const tabs: Array<[Tab, string]> = [['about', T.about], ['members', T.members(channel.members.length)], ['files', T.files], ['links', T.links]];

  return (
    <>
      <PanelHeader title={`#${channel.name}`} subtitle={T.subtitle(channel.type, channel.members.length)} />
      <div role="tablist" className="flex shrink-0 gap-1 overflow-x-auto border-b border-border px-2 py-1.5">
        {tabs.map(([id, label]) => (
          <button key={id} type="button" role="tab" aria-selected={tab === id} onClick={() => setTab(id)}
            className={cn('shrink-0 rounded-md px-2 py-1 text-xs whitespace-nowrap', tab === id ? 'bg-primary/12 font-medium text-primary' : 'text-text-secondary hover:bg-border/50')}>
            {label}
          </button>
        ))}
      </div>
      <div className="min-h-0 flex-1 overflow-y-auto">
        {tab === 'about' && (
          <>
            <Section title={T.about}>
              <div className="py-1 text-sm">
                <span className="block text-text-muted">{T.createdBy}</span>
                <span className="block text-text">{people.name(channel.createdBy)} <span className="text-text-muted">{T.on}{detailsDate(channel.createdAt)}</span></span>
              </div>
              <Fact label={T.type}>{channel.type}</Fact>
              <Fact label={T.pinned}>{T.pinnedCount(pinned.data?.length ?? 0)}</Fact>
            </Section>
            <Section title={T.pinnedSection}>
              {(pinned.data ?? []).length === 0 ? <Muted>{T.noPinned}</Muted> : (
                <ul className="flex flex-col gap-2">
                  {(pinned.data ?? []).map((m) => (
                    <li key={m.id} className="text-sm">
                      <span className="block text-text">{pinnedPreview(m.content)}</span>
                      <span className="block text-xs text-text-muted">{people.name(m.senderId)} · {detailsDate(m.createdAt)}</span>
                    </li>
                  ))}
                </ul>
              )}
            </Section>
            <Section title={T.recentFiles} action={fileList.length > 0 ? <button type="button" onClick={() => setTab('files')} className="text-xs text-primary hover:underline">{T.viewAll}</button> : undefined}>
              <FileList files={fileList.slice(0, RECENT_FILES)} empty={T.noFiles} />
            </Section>
          </>
        )}
        {tab === 'members' && (
          <Section title={T.members(channel.members.length)}>
            <ul>
              {channel.members.map((m) => {
                const action = moderationAction(myRole, user?.id, m);
                return (
                  <PersonRow key={m.userId} name={people.name(m.userId)} detail={m.role === 'member' ? undefined : m.role} external={people.external(m.userId)}>
                    {action && (
                      <button type="button" onClick={() => (action === 'promote' ? promote : demote).mutate({ channelId: channel.id, userId: m.userId })}
                        className="rounded border border-border px-2 py-0.5 text-xs text-text-secondary hover:bg-border/50">
                        {action === 'promote' ? T.moderator : T.demote}
                      </button>
                    )}
                  </PersonRow>
                );
              })}
            </ul>
          </Section>
        )}
        {tab === 'files' && <Section title={T.files}><FileList files={fileList} empty={T.noFiles} /></Section>}
        {tab === 'links' && <Section title={T.links}><LinkList links={links} empty={T.noLinks} /></Section>}
      </div>
    </>
  );
}
