import { PAGE_TEXT as T } from './page_texts';

/** The start page until the role dashboards arrive. */
export function HomePage() {
  return (
    <div data-testid="home-page" className="flex h-full flex-col items-center justify-center gap-3 p-8 text-center">
      <img src="/Zentrova-cube.png" alt="" className="size-14" />
      <h1 className="text-2xl font-semibold text-text">{T.welcome}</h1>
      <p className="max-w-md text-sm text-text-secondary">{T.welcomeText}</p>
    </div>
  );
}
