export const PAGE_TEXT = {
  accessDenied: 'Access denied',
  accessDeniedText:
    "You don't have permission to view this area. Contact your organisation administrator if you believe this is a mistake.",
  backHome: 'Back to home',
  errorTitle: 'Something went wrong',
  errorFallback: 'Please restart the app and try again.',
  placeholderNote: 'This area opens here once it is built.',
  placeholderView: 'View',
  placeholderParams: 'Parameters',
  noParams: 'none',
  welcome: 'Welcome to Zentrova One',
  welcomeText: 'Pick a channel, a conversation or an area from the navigation to get started.',
};
