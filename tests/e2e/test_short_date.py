"""The choice record's date is the user's own short date text."""

import time

import wine
from quellar import GENERAL, QuellarCase
from wine import HKCU, MISSING, Value

INTERNATIONAL = r'Control Panel\International'


class ShortDate(QuellarCase):

    def test_last_date_follows_the_users_short_date_format(self):
        before = wine.reg_get(HKCU, INTERNATIONAL, 'sShortDate')
        self.addCleanup(self.restore, before)
        # A format no locale has, so the text can only come from the user's setting.
        wine.reg_set(HKCU, INTERNATIONAL, 'sShortDate', Value.sz('dd~MM~yyyy'))
        exe = self.make_folder('short-date', ['a.jpg'])

        days = {time.strftime('%d~%m~%Y')}
        self.run_quellar(exe)
        days.add(time.strftime('%d~%m~%Y'))   # a run across midnight may write either day

        self.assertIn(wine.reg_get(HKCU, GENERAL, 'LastDate'), [Value.sz(day) for day in days])

    @staticmethod
    def restore(value):
        if value in (MISSING, wine.NO_KEY):
            wine.Changes().delete(HKCU, INTERNATIONAL, 'sShortDate').apply()
        else:
            wine.reg_set(HKCU, INTERNATIONAL, 'sShortDate', value)
