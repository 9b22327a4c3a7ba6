import { fireEvent, render, screen } from '@testing-library/react';
import { readDailyBrief } from '../lib/daily_brief';
import { AiDailyBriefCard } from './ai_daily_brief_card';

describe('the AI daily brief card', () => {
  it('shows both sections of a fenced brief in the details, with the recommendation', () => {
    const brief = readDailyBrief({ raw: '```json\n{"sections":[{"title":"Team","items":["Two joined"]},{"title":"Risks","items":["Payroll late"]}]}\n```' });
    render(<AiDailyBriefCard brief={brief} loading={false} fallbackPoints={['fallback']} recommendation="Review payroll." />);
    expect(screen.getByTestId('brief-points').textContent).toContain('Two joined');
    fireEvent.click(screen.getByRole('button', { name: 'View Details' }));
    const details = screen.getByTestId('brief-details');
    expect(details.textContent).toContain('AI recommendation: Review payroll.');
    expect(details.textContent).toContain('Team');
    expect(details.textContent).toContain('Risks');
    fireEvent.click(screen.getByRole('button', { name: 'Hide Details' }));
    expect(screen.queryByTestId('brief-details')).toBeNull();
  });

  it('shows the dashboard fallback when the brief has only an empty "Brief" section', () => {
    render(<AiDailyBriefCard brief={readDailyBrief({ sections: [{ title: 'Brief', items: [] }] })} loading={false} fallbackPoints={['3 requests need your approval.']} />);
    expect(screen.getByTestId('brief-points').textContent).toContain('3 requests need your approval.');
  });

  it.each<[string, boolean, string]>([
    ['while loading with nothing to show', true, 'Generating daily brief…'],
    ['with no points at all', false, "No activity to summarize. You're all caught up."],
  ])('%s', (_name, loading, text) => {
    render(<AiDailyBriefCard brief={null} loading={loading} fallbackPoints={[]} />);
    expect(screen.getByText(text)).toBeTruthy();
    expect(screen.queryByRole('button', { name: 'View Details' })).toBeNull();
  });
});
