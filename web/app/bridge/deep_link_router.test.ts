// @vitest-environment jsdom
import { installFakeClock, installFakeShell, removeFakeShell } from '../testing';
import { readStoredValue } from '../platform';
import { acceptConnectFlow, beginConnectFlow, CONNECT_FLOW_LIFETIME_MS } from './connect_flows';
import { handleDeepLinks, resetDeepLinkRouting, startDeepLinkRouting, type DeepLinkTargets } from './deep_link_router';
import { PENDING_EMAIL_CONNECT_KEY, PROVIDER_CONNECT_ERROR_REASONS, UNREQUESTED_CONNECT_TEXT } from './deep_link_texts';

function recordingTargets() {
  const done: unknown[][] = [];
  const targets: DeepLinkTargets = {
    setActiveView: (view, params) => done.push(['view', view, params]),
    enterGuestMode: (token) => done.push(['guest', token]),
    setPendingSocialConnectToken: (token) => done.push(['social-token', token]),
    storePendingEmailConnect: (token) => done.push(['email-token', token]),
    showError: (text) => done.push(['error', text]),
  };
  return { targets, done };
}

beforeEach(() => {
  localStorage.clear();
  installFakeClock(1_700_000_000_000);
});

describe('a delivery of links', () => {
  it('handles an e-mail connect link and then goes on to the next link', () => {
    const { targets, done } = recordingTargets();
    beginConnectFlow('email');
    handleDeepLinks(['zentrova-one://email/connect?connect=abc', 'zentrova-one://channel/c1/message/m1'], targets);
    expect(done).toEqual([
      ['email-token', 'abc'],
      ['view', 'email', { emailTab: 'accounts' }],
      ['view', 'channel', { channelId: 'c1', messageId: 'm1' }],
    ]);
  });

  it('stops after the first link that acts, passing over links that match no form', () => {
    const { targets, done } = recordingTargets();
    handleDeepLinks(['zentrova-one://nothing', 'zentrova-one://code/w1', 'zentrova-one://code/w2'], targets);
    expect(done).toEqual([['view', 'code-workspace', { codeWorkspaceId: 'w1' }]]);
  });

  it('takes a single text as a one-link delivery and ignores what is not text', () => {
    const { targets, done } = recordingTargets();
    handleDeepLinks('zentrova-one://project/p1/qa/b7', targets);
    handleDeepLinks([42, null], targets);
    expect(done).toEqual([['view', 'qa', { projectId: 'p1', qaBugId: 'b7' }]]);
  });
});

describe('provider returns', () => {
  it.each([
    ['zentrova-one://hrms/integrations?status=error&reason=token%20refused', 'HRMS provider connect failed: token refused.'],
    ['zentrova-one://hrms/integrations?status=error', "HRMS provider connect failed: couldn't finish connecting — please try again."],
    [
      'zentrova-one://social/connect?status=error&reason=no_accounts',
      `Social account connect failed: ${PROVIDER_CONNECT_ERROR_REASONS.no_accounts}.`,
    ],
    [
      'zentrova-one://social/connect?status=error&reason=<b>pwned</b>',
      "Social account connect failed: couldn't finish connecting — please try again.",
    ],
  ])('%s shows %j', (link, text) => {
    const { targets, done } = recordingTargets();
    handleDeepLinks([link], targets);
    expect(done.filter(([kind]) => kind === 'error')).toEqual([['error', text]]);
  });

  it('accepts a social token only while a flow this client started is pending, and only once', () => {
    const { targets, done } = recordingTargets();
    beginConnectFlow('social');
    const link = 'zentrova-one://social/connect?status=select&connect=t1';
    handleDeepLinks([link], targets);
    handleDeepLinks([link], targets);
    expect(done).toEqual([
      ['view', 'social', { socialTab: 'accounts' }],
      ['social-token', 't1'],
      ['view', 'social', { socialTab: 'accounts' }],
      ['error', UNREQUESTED_CONNECT_TEXT],
    ]);
  });

  it.each([
    ['no flow started', () => 'zentrova-one://email/connect?connect=evil'],
    ['only a social flow pending', () => (beginConnectFlow('social'), 'zentrova-one://email/connect?connect=evil')],
    [
      'its flow already finished by an earlier link',
      () => {
        beginConnectFlow('email');
        handleDeepLinks(['zentrova-one://email/connect?connect=first'], recordingTargets().targets);
        return 'zentrova-one://email/connect?connect=evil';
      },
    ],
  ])('refuses an e-mail token with %s and tells the member', (_, link) => {
    const { targets, done } = recordingTargets();
    handleDeepLinks([link()], targets);
    expect(done).toEqual([['error', UNREQUESTED_CONNECT_TEXT], ['view', 'email', { emailTab: 'accounts' }]]);
  });

  it('refuses a token whose flow has expired', () => {
    const time = installFakeClock(1_700_000_000_000);
    beginConnectFlow('email');
    time.clock.time += CONNECT_FLOW_LIFETIME_MS - 1;
    expect(acceptConnectFlow('email')).toBe(true);
    beginConnectFlow('email');
    time.clock.time += CONNECT_FLOW_LIFETIME_MS;
    const { targets, done } = recordingTargets();
    handleDeepLinks(['zentrova-one://email/connect?connect=x'], targets);
    expect(done[0]).toEqual(['error', UNREQUESTED_CONNECT_TEXT]);
  });
});

describe('inside the shell', () => {
  afterEach(() => {
    removeFakeShell();
    resetDeepLinkRouting();
  });

  it('reads the start-up link once, then follows "deep-link://new-url" until stopped', async () => {
    const shell = installFakeShell((command) => (command === 'get_deep_link' ? ['zentrova-one://code/w1'] : null));
    const { targets, done } = recordingTargets();
    const stop = startDeepLinkRouting(targets);
    startDeepLinkRouting(targets)();
    await vi.waitFor(() => expect(shell.listenerCount('deep-link://new-url')).toBe(1));
    shell.emit('deep-link://new-url', ['zentrova-one://canvas/b1/comment/k1']);
    stop();
    shell.emit('deep-link://new-url', ['zentrova-one://code/w3']);
    expect(shell.commands()).toEqual(['get_deep_link']);
    expect(done).toEqual([
      ['view', 'code-workspace', { codeWorkspaceId: 'w1' }],
      ['view', 'canvas-board', { canvasId: 'b1', commentId: 'k1' }],
    ]);
  });

  it('the app targets open the view, enter guest mode and keep the e-mail token for the mailbox screens', async () => {
    const { useAppStore } = await import('../navigation');
    const { appDeepLinkTargets } = await import('./deep_link_router');
    const guests: string[] = [];
    const targets = appDeepLinkTargets((token) => guests.push(token));
    beginConnectFlow('email');
    handleDeepLinks(['zentrova-one://email/connect?connect=e1', 'zentrova-one://project/p1/task/t9'], targets);
    expect(useAppStore.getState()).toMatchObject({ activeView: 'project', activeProjectId: 'p1', pendingTaskId: 't9' });
    expect(readStoredValue(PENDING_EMAIL_CONNECT_KEY)).toBe('e1');
    const token = `g.1.${'0'.repeat(64)}`;
    handleDeepLinks([`zentrova-one://join/${token}`], targets);
    expect([useAppStore.getState().guestMeetingToken, guests]).toEqual([token, [token]]);
  });
});

it('outside the shell the router does nothing', () => {
  const { targets, done } = recordingTargets();
  startDeepLinkRouting(targets)();
  expect(done).toEqual([]);
});

describe('the root hook', () => {
  afterEach(() => {
    removeFakeShell();
    resetDeepLinkRouting();
  });

  it('hands a meeting link to the latest guest callback and stops on unmount', async () => {
    const { renderHook } = await import('@testing-library/react');
    const { useDeepLinks } = await import('./deep_link_router_view');
    const shell = installFakeShell(() => []);
    const seen: string[] = [];
    const { rerender, unmount } = renderHook(({ tag }) => useDeepLinks({ onGuestToken: (t) => seen.push(`${tag}:${t}`) }), {
      initialProps: { tag: 'first' },
    });
    rerender({ tag: 'second' });
    await vi.waitFor(() => expect(shell.listenerCount('deep-link://new-url')).toBe(1));
    const token = `g.1.${'a'.repeat(64)}`;
    shell.emit('deep-link://new-url', [`zentrova-one://join/${token}`]);
    unmount();
    await vi.waitFor(() => expect(shell.listenerCount('deep-link://new-url')).toBe(0));
    expect(seen).toEqual([`second:${token}`]);
  });
});
