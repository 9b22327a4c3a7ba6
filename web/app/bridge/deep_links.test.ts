import { routeDeepLink } from './deep_links';
import { extractMeetingJoinToken } from './meeting_join_token';

const TOKEN = `acme_m-1.1700000000.${'ab12'.repeat(16)}`;

describe('deep-link forms', () => {
  it.each([
    [`zentrova-one://join/${TOKEN}`, { kind: 'guest', token: TOKEN }],
    [`https://meet.example/join/${encodeURIComponent(TOKEN)}?x=1`, { kind: 'guest', token: TOKEN }],
    ['zentrova-one://code/w1', { kind: 'view', view: 'code-workspace', params: { codeWorkspaceId: 'w1' } }],
    ['zentrova-one://channel/c1/message/m1', { kind: 'view', view: 'channel', params: { channelId: 'c1', messageId: 'm1' } }],
    ['zentrova-one://project/p1/task/t9', { kind: 'view', view: 'project', params: { projectId: 'p1', taskId: 't9' } }],
    ['zentrova-one://project/p1/qa/b7', { kind: 'view', view: 'qa', params: { projectId: 'p1', qaBugId: 'b7' } }],
    ['zentrova-one://canvas/b1/comment/k1', { kind: 'view', view: 'canvas-board', params: { canvasId: 'b1', commentId: 'k1' } }],
    ['zentrova-one://hrms/integrations?status=error&reason=timeout', { kind: 'hrms-integrations', status: 'error', reason: 'timeout' }],
    ['zentrova-one://hrms/integrations', { kind: 'hrms-integrations', status: null, reason: null }],
    ['zentrova-one://email/connect?connect=tok&other=s1', { kind: 'email-connect', connect: 'tok' }],
    ['zentrova-one://email/connect#connect=tok', { kind: 'email-connect', connect: 'tok' }],
    [
      'zentrova-one://social/connect?status=error&reason=no_accounts',
      { kind: 'social-connect', status: 'error', reason: 'no_accounts', connect: null },
    ],
    ['zentrova-one://channel/c%2D1/message/m1', { kind: 'view', view: 'channel', params: { channelId: 'c-1', messageId: 'm1' } }],
    ['zentrova-one://code/0a1c0000-0000-4000-8000-00000000ac3e/', { kind: 'view', view: 'code-workspace', params: { codeWorkspaceId: '0a1c0000-0000-4000-8000-00000000ac3e' } }],
  ])('routes %s', (link, want) => expect(routeDeepLink(link)).toEqual(want));

  it.each([
    ['zentrova-one://channel/..%2F..%2Fx/message/m1', 'climbs out of the channel path'],
    ['zentrova-one://channel/..%2F..%2Fx', 'no message segment, and a hostile id'],
    ['zentrova-one://code/..%2F..%2Fadmin', 'climbs out of the workspace path'],
    ['zentrova-one://code/%2e%2e', 'an encoded ".."'],
    ['zentrova-one://code/a%3Fb%3D1', 'an encoded query'],
    ['zentrova-one://code/a%23b', 'an encoded fragment'],
    ['zentrova-one://code/a%20b', 'an encoded blank'],
    ['zentrova-one://code/%zz', 'a malformed escape'],
    ['zentrova-one://project/p1/task/t%2F..%2F..', 'a task id that climbs'],
    ['zentrova-one://canvas/b1/comment/%00', 'a control character'],
    [`zentrova-one://code/${'a'.repeat(129)}`, 'an id too long to be one'],
    ['ZENTROVA-ONE://channel/c1/message/m1', 'the scheme in upper case'],
    ['zentrova-one://channel/c1', 'a channel without a message'],
    ['zentrova-one://unknown/x', 'an unknown form'],
    ['', 'an empty text'],
  ])('refuses %s (%s)', (link) => expect(routeDeepLink(link)).toBeNull());
});

describe('meeting join tokens', () => {
  it.each([
    [TOKEN, TOKEN],
    [`  ${TOKEN}  `, TOKEN],
    [`https://app.example/join/${TOKEN}`, TOKEN],
    [`acme.1.${'AB12'.repeat(16)}`, null],
    [`acme.x.${'ab12'.repeat(16)}`, null],
    [`acme.1.${'ab12'.repeat(15)}`, null],
    ['', null],
    ['https://app.example/join/%E0%A4%A', null],
  ])('%j gives %j', (text, want) => expect(extractMeetingJoinToken(text)).toBe(want));
});
