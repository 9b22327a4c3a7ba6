import { act, fireEvent, render, screen } from '@testing-library/react';
import { MessageFormatProvider } from './format_seams';
import { LinkPreviewCard, type LinkPreview } from './link_preview_card';

const PREVIEW: LinkPreview = {
  url: 'https://news.example.dev/story',
  title: 'A story',
  description: 'What happened',
  siteName: 'Example News',
  domain: 'news.example.dev',
  imageUrl: 'https://news.example.dev/p.png',
};

describe('LinkPreviewCard', () => {
  it.each([
    ['while loading', undefined],
    ['when there is no preview', null],
    ['without title and description', { ...PREVIEW, title: '', description: null }],
  ])('shows nothing %s', (_name, preview) => {
    const { container } = render(<LinkPreviewCard url="https://x.dev" preview={preview} />);
    expect(container.innerHTML).toBe('');
  });

  it.each([
    ['the site name', PREVIEW, 'Example News'],
    ['the domain without a site name', { ...PREVIEW, siteName: null }, 'news.example.dev'],
    ['the host of the address without either', { ...PREVIEW, siteName: '', domain: '', url: null }, 'x.dev'],
  ])('shows %s', (_name, preview, site) => {
    render(<LinkPreviewCard url="https://x.dev/a" preview={preview} />);
    expect(screen.getByText(site)).toBeTruthy();
  });

  it('opens the preview address through the opener', () => {
    const open = vi.fn();
    render(
      <MessageFormatProvider openExternalUrl={open}>
        <LinkPreviewCard url="https://x.dev/a" preview={PREVIEW} />
      </MessageFormatProvider>,
    );
    fireEvent.click(screen.getByRole('link'));
    expect(open).toHaveBeenCalledWith('https://news.example.dev/story');
  });

  it('opens the message address when the preview names a non-web address', () => {
    const open = vi.fn();
    render(
      <MessageFormatProvider openExternalUrl={open}>
        <LinkPreviewCard url="https://x.dev/a" preview={{ ...PREVIEW, url: 'javascript:alert(1)' }} />
      </MessageFormatProvider>,
    );
    fireEvent.click(screen.getByRole('link'));
    expect(open).toHaveBeenCalledWith('https://x.dev/a');
  });

  it('shows the fetched image from an object address and releases it when the card goes', async () => {
    const create = vi.fn().mockReturnValue('blob:preview-1');
    const revoke = vi.fn();
    const saved = { create: URL.createObjectURL, revoke: URL.revokeObjectURL };
    Object.assign(URL, { createObjectURL: create, revokeObjectURL: revoke });
    try {
      const loadImage = vi.fn().mockResolvedValue(new Blob(['png']));
      const { container, unmount } = render(
        <LinkPreviewCard url="https://x.dev" preview={PREVIEW} loadImage={loadImage} />,
      );
      await act(async () => {});
      expect(loadImage).toHaveBeenCalledWith('https://news.example.dev/p.png');
      expect(container.querySelector('img')?.getAttribute('src')).toBe('blob:preview-1');
      unmount();
      expect(revoke).toHaveBeenCalledWith('blob:preview-1');
    } finally {
      Object.assign(URL, { createObjectURL: saved.create, revokeObjectURL: saved.revoke });
    }
  });

  it('shows the card without an image when the fetch fails', async () => {
    const loadImage = vi.fn().mockRejectedValue(new Error('404'));
    const { container } = render(<LinkPreviewCard url="https://x.dev" preview={PREVIEW} loadImage={loadImage} />);
    await act(async () => {});
    expect(container.querySelector('img')).toBeNull();
    expect(screen.getByText('A story')).toBeTruthy();
  });
});
