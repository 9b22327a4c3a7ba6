import { meetingSubtext } from './sidebar_meetings';

const meeting = (id: string, patch: Record<string, unknown>) => ({ id, title: `Meeting ${id}`, type: 'meeting', status: 'scheduled', workspaceId: null, ...patch });

it.each([
  [{ status: 'started', type: 'meeting' }, 'Live'],
  [{ status: 'ended' }, 'Ended'],
  [{ status: 'scheduled', scheduledAt: '2030-01-01T09:05:00' }, '09:05'],
  [{ status: 'scheduled' }, 'Upcoming'],
  [{ status: 'started', type: 'voice_room', participants: [] }, '0 in room'],
])('a meeting %j reads %s', (patch, text) => expect(meetingSubtext(meeting('m', patch) as never)).toBe(text));
