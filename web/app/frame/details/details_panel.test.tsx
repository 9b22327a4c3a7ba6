import { Suspense } from 'react';
import { fireEvent, render, screen } from '@testing-library/react';
import type { DetailsSection } from '../../manifest';
import { initialAppState, useAppStore } from '../../navigation';
import { DetailsPanel, detailsSectionOf } from './details_panel';

describe('DetailsPanel', () => {
  beforeEach(() => {
    useAppStore.setState({ ...initialAppState(), rightPanelOpen: true });
  });

  it('shows nothing while closed', () => {
    useAppStore.setState({ rightPanelOpen: false });
    render(<DetailsPanel />);
    expect(screen.queryByTestId('details-panel')).toBeNull();
  });

  it('says "No details" beside a page that has none, and closes', () => {
    useAppStore.setState({ activeView: 'home' });
    render(<DetailsPanel />);
    screen.getByText('No details');
    screen.getByText('Open a channel, conversation, project, or meeting to see context here.');
    fireEvent.click(screen.getByRole('button', { name: 'Close details panel' }));
    expect(useAppStore.getState().rightPanelOpen).toBe(false);
  });

  it.each([
    ['channel', true], ['dm', true], ['project', true], ['meeting', true], ['voice', true], ['home', false], ['files', false],
  ])('view %s has a section the features register: %s', (view, has) => {
    expect(detailsSectionOf(view) !== null).toBe(has);
  });

  it('shows the section registered for the view, handing it the view, once its module has loaded', async () => {
    const sections: DetailsSection[] = [
      { views: ['meeting', 'voice'], section: async () => ({ default: ({ view }) => <p>section of {view}</p> }) },
    ];
    const Section = detailsSectionOf('voice', sections)!;
    expect(detailsSectionOf('meeting', sections)).toBe(Section);
    expect(detailsSectionOf('channel', sections)).toBeNull();
    render(<Suspense fallback={null}><Section view="voice" /></Suspense>);
    await screen.findByText('section of voice');
  });
});
