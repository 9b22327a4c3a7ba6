import { render, screen } from '@testing-library/react';
import { AiAvatar3D, LOADING_TEXT, modelAddress } from './ai_avatar_3d';
import { AvatarFallbackFigure, FIGURE_LABEL, mouthOpening } from './avatar_fallback_figure';

describe('AiAvatar3D', () => {
  it('shows the 2-D figure on a page without WebGL', async () => {
    render(<AiAvatar3D url="/assets/ai-interviewer.glb?v=4" weights={{}} fallback={<AvatarFallbackFigure />} />);
    expect(await screen.findByRole('img', { name: FIGURE_LABEL })).toBeTruthy();
    expect(document.querySelector('canvas')).toBeNull();
    expect(document.querySelector('[data-avatar]')!.getAttribute('data-avatar')).toBe('fallback');
  });

  it('says it is loading when no fallback is given, and without a model never tries', () => {
    render(<AiAvatar3D url={null} weights={{}} />);
    expect(screen.getByText(LOADING_TEXT)).toBeTruthy();
    expect(document.querySelector('[data-avatar]')!.getAttribute('data-avatar')).toBe('fallback');
  });

  it.each([
    ['/assets/ai-interviewer.glb?v=4', 'http://app.test/work/', 'http://app.test/assets/ai-interviewer.glb?v=4'],
    ['assets/ai-interviewer.glb', 'http://app.test/work/', 'http://app.test/work/assets/ai-interviewer.glb'],
    ['https://cdn.test/m.glb', 'http://app.test/', 'https://cdn.test/m.glb'],
  ])('%s on %s loads %s', (url, base, expected) => {
    expect(modelAddress(url, base)).toBe(expected);
  });
});

describe('AvatarFallbackFigure', () => {
  it('moves its mouth with the lip-sync weights', async () => {
    const weights: Record<string, number> = { viseme_sil: 1 };
    render(<AvatarFallbackFigure weights={weights} speaking />);
    const mouth = document.querySelector('[data-part="mouth"]')!;
    weights.viseme_aa = 1;
    await vi.waitFor(() => expect(Number(mouth.getAttribute('ry'))).toBeGreaterThan(9));
  });

  it.each([
    [{ viseme_sil: 1 }, 0],
    [{ viseme_aa: 1 }, 1],
    [{ viseme_aa: 1, jawOpen: 1 }, 1],
    [{ jawOpen: 0.5 }, 0.3],
  ])('opening of %j is %s', (weights, expected) => {
    expect(mouthOpening(weights)).toBeCloseTo(expected);
  });
});
