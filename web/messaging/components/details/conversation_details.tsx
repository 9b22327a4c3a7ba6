import { useMemo } from 'react';
import { Phone, Video } from 'lucide-react';
import { Button } from '@zentrova-one/ui';
import { usePeople } from '../../../app/members';
import { EmptyDetails, Fact, FileList, LinkList, PanelHeader, PersonRow, Section, detailsDate, linksIn } from '../../../app/details';
import { getChannelDisplayName, getUserDisplayName } from '../../../app/lib';
import { useAppStore } from '../../../app/navigation';
import { usePermissionContext } from '../../../app/permissions';
import { useMe, useResourceFiles } from '../../../app/query';
import { effectivePresence } from '../../../app/realtime';
import { useChannels, useMessages } from '../../queries';
import { useStartCall } from '../conversation/use_start_call';

export const CONVERSATION_DETAILS_TEXT = {
  noConversation: 'No conversation',
  select: 'Select a conversation to see details.',
  participantsCount: (n: number) => `${n} participants`,
  direct: 'Direct message',
  group: 'Group conversation',
  details: 'Details',
  email: 'Email',
  role: 'Role',
  participants: 'Participants',
  created: 'Created',
  files: 'Files',
  links: 'Links',
  noFiles: 'No files shared in this conversation.',
  noLinks: 'No links shared in this conversation.',
  participantsList: (n: number) => `Participants (${n})`,
  status: 'Status',
  call: 'Call',
  video: 'Video',
  voiceTitle: (name: string) => `${name} voice call`,
  videoTitle: (name: string) => `${name} video call`,
};
const T = CONVERSATION_DETAILS_TEXT;

/** The active direct conversation (else the first): the other people, its files and links. */
export function ConversationDetails() {
  const activeChannelId = useAppStore((s) => s.activeChannelId);
  const organisationId = useAppStore((s) => s.organisationId);
  const presenceByUser = useAppStore((s) => s.presenceByUser);
  const { user } = usePermissionContext();
  const channels = useChannels();
  const channel = useMemo(() => {
    const directs = (channels.data ?? []).filter((c) => c.type === 'direct');
    return directs.find((c) => c.id === activeChannelId) ?? directs[0];
  }, [channels.data, activeChannelId]);
  const memberIds = useMemo(() => channel?.members.map((m) => m.userId) ?? [], [channel]);
  const people = usePeople(memberIds);
  const { messages } = useMessages(channel?.id);
  const files = useResourceFiles('channel', channel?.id);
  const calls = useStartCall();
  const me = useMe().data;

  if (!channel) return (<><PanelHeader title={T.details} /><EmptyDetails title={T.noConversation} text={T.select} /></>);

  const others = memberIds.filter((id) => id !== user?.id);
  const oneToOne = others.length === 1;
  const other = others[0];
  const usersById = Object.fromEntries(memberIds.map((id) => [id, { firstName: people.name(id), lastName: '' }]));
  const name = getChannelDisplayName(channel, user?.id, usersById);
  const presence = other ? effectivePresence(presenceByUser[other], Date.now(), organisationId) : 'offline';
  const subtitle = oneToOne ? people.role(other!) || T.direct : T.participantsCount(memberIds.length);
  const startCall = (kind: 'audio' | 'video') =>
    void calls.start(kind, {
      title: kind === 'video' ? T.videoTitle(name) : T.voiceTitle(name),
      inviteeIds: others,
      channelId: channel.id,
      callerName: getUserDisplayName(me),
    });

  return (
    <>
      <PanelHeader title={name} subtitle={subtitle} />
      <div className="min-h-0 flex-1 overflow-y-auto">
        <Section title={T.details}>
          <ul className="mb-2"><PersonRow name={name} detail={oneToOne ? people.email(other!) : T.group} presence={oneToOne ? presence : undefined} /></ul>
          <div className="mb-3 flex gap-2">
            <Button size="sm" variant="secondary" disabled={calls.busy.audio || others.length === 0} onClick={() => startCall('audio')}>
              <Phone aria-hidden className="size-4" />
              {T.call}
            </Button>
            <Button size="sm" variant="secondary" disabled={calls.busy.video || others.length === 0} onClick={() => startCall('video')}>
              <Video aria-hidden className="size-4" />
              {T.video}
            </Button>
          </div>
          {oneToOne && <Fact label={T.status}><span data-testid="conversation-presence" className="capitalize">{presence}</span></Fact>}
          {oneToOne && <Fact label={T.email}>{people.email(other!) || '—'}</Fact>}
          {oneToOne && <Fact label={T.role}>{people.role(other!) || '—'}</Fact>}
          <Fact label={T.participants}>{memberIds.length}</Fact>
          <Fact label={T.created}>{detailsDate(channel.createdAt)}</Fact>
        </Section>
        <Section title={T.files}><FileList files={files.data ?? []} empty={T.noFiles} /></Section>
        <Section title={T.links}><LinkList links={linksIn(messages)} empty={T.noLinks} senderName={people.name} /></Section>
        {memberIds.length > 2 && (
          <Section title={T.participantsList(memberIds.length)}>
            <ul>{memberIds.map((id) => <PersonRow key={id} name={people.name(id)} detail={people.role(id)} external={people.external(id)} />)}</ul>
          </Section>
        )}
      </div>
    </>
  );
}
