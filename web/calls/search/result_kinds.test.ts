import { MEETING_RESULT_KINDS } from './meeting_search';

describe("calls' kinds of server search results", () => {
  it.each([
    [{ resourceType: 'voice-room', resourceId: 'v1' }, 'Voice room', { view: 'voice', params: { meetingId: 'v1' } }],
    [{ resourceType: 'meeting', resourceId: 'mt1' }, 'Meeting', { view: 'meeting', params: { meetingId: 'mt1' } }],
    [{ resourceType: 'meeting-chat', resourceId: 'mm1', metadata: { meetingId: 'mt1' } }, 'Meeting message', { view: 'meeting', params: { meetingId: 'mt1' } }],
  ])('%o is a %s opening %o', (partial, label, target) => {
    const kind = MEETING_RESULT_KINDS[partial.resourceType]!;
    expect(kind.label).toBe(label);
    expect(kind.entry({ id: 'r', ...partial })).toEqual(target);
  });
});
