import { useMemo } from 'react';
import { Trash2, Video } from 'lucide-react';
import type { SidebarSectionProps } from '../../app/manifest';
import { useConfirm } from '../../app/bridge';
import { useAppStore } from '../../app/navigation';
import { Empty, Row, Section } from '../../app/sidebar';
import type { Meeting } from '../api';
import { isVoiceRoom, meetingViewOf, presentParticipants } from '../lib/meeting_rules';
import { useDeleteEndedMeetings, useMeetings } from '../queries';

export const SIDEBAR_MEETINGS_TEXT = {
  meetings: 'Meetings',
  noMeetings: 'No meetings yet',
  live: 'Live',
  ended: 'Ended',
  upcoming: 'Upcoming',
  inRoom: (n: number) => `${n} in room`,
  deleteEnded: 'Delete ended meetings',
  deleteEndedQuestion: (n: number) => `Delete ${n} ended ${n === 1 ? 'meeting' : 'meetings'}? This cannot be undone.`,
};
const T = SIDEBAR_MEETINGS_TEXT;

/** A record without a workspace, or any record while no workspace is active, belongs to the active one. */
const inWorkspace = (workspaceId: string | null | undefined, active: string | null) => !workspaceId || !active || workspaceId === active;

const clockTime = (at: string) => new Date(at).toLocaleTimeString('en-GB', { hour: '2-digit', minute: '2-digit' });

/** The line under a meeting: who is in a started voice room, else its state or time. */
export function meetingSubtext(meeting: Meeting): string {
  if (meeting.status === 'started' && isVoiceRoom(meeting)) return T.inRoom(presentParticipants(meeting).length);
  if (meeting.status === 'started') return T.live;
  if (meeting.status === 'ended') return T.ended;
  return meeting.scheduledAt ? clockTime(meeting.scheduledAt) : T.upcoming;
}

/** The sidebar's Meetings section: the meetings of the active workspace, and deleting the ended ones. */
export function SidebarMeetings({ go }: SidebarSectionProps) {
  const activeMeetingId = useAppStore((s) => s.activeMeetingId);
  const workspaceId = useAppStore((s) => s.activeWorkspaceId);
  const data = useMeetings().data;
  const meetings = useMemo(() => (data ?? []).filter((m) => inWorkspace(m.workspaceId, workspaceId)), [data, workspaceId]);
  const ended = meetings.filter((m) => m.status === 'ended').length;
  const remove = useDeleteEndedMeetings();
  const { confirm, dialog } = useConfirm();
  const deleteEnded = async () => {
    if (await confirm({ message: T.deleteEndedQuestion(ended), confirmLabel: T.deleteEnded })) remove.mutate(workspaceId);
  };
  return (
    <Section title={T.meetings}>
      {meetings.length === 0 && <Empty text={T.noMeetings} />}
      {meetings.map((m) => (
        <Row
          key={m.id}
          testId={`sidebar-meeting-${m.id}`}
          label={m.title}
          subtext={meetingSubtext(m)}
          icon={<Video aria-hidden className="size-4 shrink-0" />}
          active={activeMeetingId === m.id}
          onClick={() => go(meetingViewOf(m), { meetingId: m.id })}
        />
      ))}
      {ended > 0 && (
        <Row label={T.deleteEnded} icon={<Trash2 aria-hidden className="size-4 shrink-0" />} onClick={() => void deleteEnded()} />
      )}
      {dialog}
    </Section>
  );
}
