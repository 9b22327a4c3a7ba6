import { describe, expect, it } from 'vitest';
import { agentListInterval, agentRunInterval, agentStatusLabel } from './agent_runs';

describe('agent runs', () => {
  it.each<[string[], number | false]>([
    [['queued'], 3000],
    [['completed', 'opening_pr'], 3000],
    [['completed', 'failed', 'cancelled'], false],
    [[], false],
  ])('the list of %j polls every %s', (statuses, want) => expect(agentListInterval(statuses.map((status) => ({ status })))).toBe(want));

  it.each<[string, number | false]>([['planning', 2000], ['verifying', 2000], ['completed', false], ['failed', false], ['cancelled', false]])(
    'one run %s polls every %s', (status, want) => expect(agentRunInterval({ status })).toBe(want));

  it('labels statuses, and shows an unknown one as it is', () => {
    expect(agentStatusLabel('opening_pr')).toBe('Opening PR');
    expect(agentStatusLabel('paused')).toBe('paused');
  });
});
