import { setActiveOrganisation } from '../app/auth';
import { answer, installFakeClock, installFakeTransport, installMemoryVault, resetFakes } from '../app/testing';
import * as api from './api';
import { callMessageLabel } from './lib/call_label';
import { msg } from './testing/message_fixtures';

let requests: ReturnType<typeof installFakeTransport>;
beforeEach(() => {
  resetFakes();
  installFakeClock();
  installMemoryVault();
  setActiveOrganisation('org-1');
  requests = installFakeTransport((request) => answer(200, request.url.includes('/link-preview') ? '' : { items: [] }));
});
afterEach(() => setActiveOrganisation(null));

const sent = () => requests.map((r) => [r.method, r.url.replace('http://localhost:3000', ''), r.body === undefined ? undefined : JSON.parse(String(r.body))]);

describe('messaging REST calls', () => {
  it.each<[string, () => Promise<unknown>, unknown[]]>([
    ['getMessages without cursor and query sends limit 50 alone', () => api.getMessages('c1'), ['GET', '/channels/c1/messages?limit=50', undefined]],
    ['getMessages with a cursor and a search', () => api.getMessages('c1', 'cur 1', 20, 'a&b'), ['GET', '/channels/c1/messages?limit=20&cursor=cur+1&query=a%26b', undefined]],
    ['ids are encoded as one path segment', () => api.getThreadMessages('a/b c'), ['GET', '/messages/a%2Fb%20c/thread?limit=50', undefined]],
    ['a send leaves absent values out', () => api.sendMessage('c1', 'hi'), ['POST', '/messages', { channelId: 'c1', content: 'hi' }]],
    ['a reply send carries the client id', () => api.sendMessage('c1', 'hi', [], 'p1', null, 'k1'),
      ['POST', '/messages', { channelId: 'c1', content: 'hi', attachmentIds: [], parentMessageId: 'p1', clientMessageId: 'k1' }]],
    ['a pin "Forever" sends notify without a duration', () => api.pinMessage('m1', { notify: true }), ['POST', '/messages/m1/pin', { notify: true }]],
    ['a pin with a duration', () => api.pinMessage('m1', { notify: false, durationMinutes: 60 }), ['POST', '/messages/m1/pin', { notify: false, durationMinutes: 60 }]],
    ['a forward without the sender names only the source', () => api.forwardMessage('c2', msg('m1', { attachments: [{ id: 'a1', fileId: 'f1' }] })),
      ['POST', '/messages', { channelId: 'c2', content: 'text m1', attachmentIds: ['f1'], metadata: { forwarded: { channelId: 'c1', messageId: 'm1' } } }]],
    ['a forward with the sender', () => api.forwardMessage('c2', msg('m1'), { includeSender: true, senderName: 'Mona' }),
      ['POST', '/messages', { channelId: 'c2', content: 'text m1', attachmentIds: [], metadata: { forwarded: { channelId: 'c1', messageId: 'm1', senderId: 'u2', senderName: 'Mona' } } }]],
    ['a call message carries its label', () => api.sendCallMessage('c1', { meetingId: 'mt', kind: 'video', status: 'ended' }),
      ['POST', '/messages', { channelId: 'c1', content: 'Video call ended', type: 'call', metadata: { meetingId: 'mt', kind: 'video', status: 'ended' } }]],
  ])('%s', async (_name, call, want) => {
    await call();
    expect(sent()).toEqual([want]);
  });

  it('refuses an id that would climb out of its path, sending nothing', async () => {
    expect(() => api.getThreadMessages('..')).toThrow(/Refused request path/);
    expect(requests).toHaveLength(0);
  });

  it('takes an empty link preview answer as null', async () => {
    await expect(api.getLinkPreview('https://example.com/a?b=c')).resolves.toBeNull();
    expect(sent()).toEqual([['GET', '/link-preview?url=https%3A%2F%2Fexample.com%2Fa%3Fb%3Dc', undefined]]);
  });
});

describe('callMessageLabel', () => {
  it.each([
    ['declined', 'video', 'Call declined'],
    ['declined', 'audio', 'Call declined'],
    ['unavailable', 'audio', 'Voice call unavailable'],
    ['unavailable', 'video', 'Video call unavailable'],
    ['ended', 'audio', 'Voice call ended'],
    ['ended', 'video', 'Video call ended'],
    ['missed', 'audio', 'Missed voice call'],
    ['something-else', 'video', 'Missed video call'],
  ] as const)('%s %s → %s', (status, kind, label) => {
    expect(callMessageLabel({ status: status as 'missed', kind })).toBe(label);
  });
});
