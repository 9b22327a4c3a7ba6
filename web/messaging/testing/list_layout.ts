/**
 * jsdom lays nothing out and does not scroll. For the message list's tests: every row measures
 * `ROW_PX`, the list is 600 px high and 800 wide, its content as high as the rows drawn inside it
 * say, and scrolling stores the offset and reports it. Call once per test file.
 */
export const ROW_PX = 60;
export const LIST_PX = 600;

const NAMES = ['offsetHeight', 'clientHeight', 'clientWidth', 'scrollHeight', 'scrollTop', 'scrollTo'] as const;
const isList = (element: HTMLElement) => element.dataset.testid === 'conversation-scroll';

export function stubListLayout(): void {
  const saved = NAMES.map((name) => [name, Object.getOwnPropertyDescriptor(HTMLElement.prototype, name)] as const);
  const offsets = new WeakMap<HTMLElement, number>();
  beforeAll(() => {
    const define = (name: string, descriptor: PropertyDescriptor) =>
      Object.defineProperty(HTMLElement.prototype, name, { configurable: true, ...descriptor });
    define('offsetHeight', { get: () => ROW_PX });
    define('clientHeight', { get(this: HTMLElement) { return isList(this) ? LIST_PX : ROW_PX; } });
    define('clientWidth', { get: () => 800 });
    define('scrollHeight', {
      get(this: HTMLElement) {
        const content = this.firstElementChild as HTMLElement | null;
        return isList(this) ? Math.max(LIST_PX, Number.parseFloat(content?.style.height ?? '') || 0) : ROW_PX;
      },
    });
    define('scrollTop', {
      get(this: HTMLElement) { return offsets.get(this) ?? 0; },
      set(this: HTMLElement, value: number) { offsets.set(this, value); },
    });
    define('scrollTo', {
      value(this: HTMLElement, options: ScrollToOptions) {
        offsets.set(this, options.top ?? 0);
        this.dispatchEvent(new Event('scroll'));
      },
    });
  });
  afterAll(() =>
    saved.forEach(([name, descriptor]) => {
      if (descriptor) Object.defineProperty(HTMLElement.prototype, name, descriptor);
      else delete (HTMLElement.prototype as unknown as Record<string, unknown>)[name];
    }),
  );
}
