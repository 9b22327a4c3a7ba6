import { templateBody } from './templates';
import { shownTab, visibleTabs } from './workspace_tabs';

describe('workspace tabs', () => {
  it.each<[string[], string, string[], string]>([
    [['interview.interview.view'], 'templates', ['overview', 'sessions'], 'overview'],
    [['interview.interview.view'], 'sessions', ['overview', 'sessions'], 'sessions'],
    [['interview.template.view'], 'overview', ['templates'], 'templates'],
    [[], 'jobs', [], 'overview'],
    [['interview.job.view', 'interview.decision.view', 'interview.interview.evaluate'], 'decisions', ['overview', 'jobs', 'evaluations', 'decisions'], 'decisions'],
  ])('rights %j asking for %s: tabs %j, showing %s', (rights, asked, tabs, shown) => {
    const visible = visibleTabs((p) => rights.includes(p));
    expect(visible.map((t) => t.id)).toEqual(tabs);
    expect(shownTab(asked, visible)).toBe(shown);
  });
});

describe('template body', () => {
  it('keeps non-blank questions numbered from 0 and leaves out empty texts', () => {
    const body = templateBody({
      name: '  Screen ', description: ' ', difficulty: 'hard', duration: 'x', categories: 'frontend, , algorithms ',
      questions: [{ question: '', category: 'a' }, { question: 'What is X?', category: ' ' }, { question: '  ', category: '' }],
    });
    expect(body).toEqual({ name: 'Screen', config: { difficulty: 'hard', duration: 0, categories: ['frontend', 'algorithms'] }, questions: [{ question: 'What is X?', sortOrder: 0 }] });
  });
});
